/*
 * Declares, as abstract classes, the COM interfaces through which a toast is built and shown, so
 * that each call goes through a fixed vtable slot. XML text goes in through the document's
 * LoadXml, the factory makes a notification from that document, and a notifier from the manager
 * statics shows or hides it. The tag belongs to a second interface of the notification, reached by
 * QueryInterface. A click comes back through the handler given to add_Activated, whose token later
 * removes it. Methods added here must keep their slot, since a call through a shifted one lands in
 * another function.
 */
#pragma once

// The few WinRT interfaces of Windows toasts, declared here because mingw-w64 ships no header for them. The
// method order is the vtable order of the Windows SDK's windows.ui.notifications.h and
// windows.data.xml.dom.h, up to the last method the program calls.

#include <windows.h>

#include <eventtoken.h>
#include <inspectable.h>
#include <winstring.h>

namespace tavirelo::platform::toast {

// Windows.Data.Xml.Dom.IXmlDocument: only passed on, never called.
MIDL_INTERFACE("F7F3A506-1E87-42D6-BCFB-B8C809FA5494")
IXmlDocument : public IInspectable {};

// Windows.Data.Xml.Dom.IXmlDocumentIO
MIDL_INTERFACE("6CD0E74E-EE65-4489-9EBF-CA43E87BA637")
IXmlDocumentIO : public IInspectable {
public:
    virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
    virtual HRESULT STDMETHODCALLTYPE LoadXmlWithSettings(HSTRING xml, IInspectable* settings) = 0;
    virtual HRESULT STDMETHODCALLTYPE SaveToFileAsync(IInspectable* file, IInspectable** operation) = 0;
};

// Declared ahead because the two types need each other: the handler's Invoke takes a notification,
// and the notification's add_Activated takes a handler. The handler derives from IUnknown alone,
// as WinRT delegates do, so Invoke sits in slot 3, right after the three IUnknown methods. The
// other interfaces derive from IInspectable, which adds three more, so their own methods start at
// slot 6: add_Activated, the sixth one of IToastNotification, is slot 11.
struct IToastNotification;

// Windows.Foundation.TypedEventHandler<ToastNotification, Object>: the Activated event's handler.
MIDL_INTERFACE("AB54DE2D-97D9-5528-B6AD-105AFE156530")
IToastActivatedHandler : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE Invoke(IToastNotification* sender, IInspectable* args) = 0;
};

// Windows.UI.Notifications.IToastNotification
MIDL_INTERFACE("997E2675-059E-4E60-8B06-1760917C8B80")
IToastNotification : public IInspectable {
public:
    virtual HRESULT STDMETHODCALLTYPE get_Content(IXmlDocument** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ExpirationTime(IInspectable* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExpirationTime(IInspectable** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_Dismissed(IUnknown* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_Dismissed(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_Activated(IToastActivatedHandler* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_Activated(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_Failed(IUnknown* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_Failed(EventRegistrationToken token) = 0;
};

// Windows.UI.Notifications.IToastNotification2: the tag (at most 64 characters).
MIDL_INTERFACE("9DFB9FD1-143A-490E-90BF-B9FBA7132DE7")
IToastNotification2 : public IInspectable {
public:
    virtual HRESULT STDMETHODCALLTYPE put_Tag(HSTRING value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Tag(HSTRING* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Group(HSTRING value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Group(HSTRING* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_SuppressPopup(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SuppressPopup(boolean* value) = 0;
};

// Windows.UI.Notifications.IToastNotificationFactory
MIDL_INTERFACE("04124B20-82C6-4229-B109-FD9ED4662B53")
IToastNotificationFactory : public IInspectable {
public:
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(IXmlDocument* content, IToastNotification** value) = 0;
};

// Windows.UI.Notifications.IToastNotifier
MIDL_INTERFACE("75927B93-03F3-41EC-91D3-6E5BAC1B38E7")
IToastNotifier : public IInspectable {
public:
    virtual HRESULT STDMETHODCALLTYPE Show(IToastNotification* notification) = 0;
    virtual HRESULT STDMETHODCALLTYPE Hide(IToastNotification* notification) = 0;
};

// Windows.UI.Notifications.IToastNotificationManagerStatics
MIDL_INTERFACE("50AC103F-D235-4598-BBEF-98FE4D1A3AD4")
IToastNotificationManagerStatics : public IInspectable {
public:
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifier** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING applicationId, IToastNotifier** value) = 0;
};

}  // namespace tavirelo::platform::toast

// Gives __uuidof its value for each interface under mingw-w64's GCC, which takes none from the
// MIDL_INTERFACE string. The lines stand outside the namespace, with qualified names, because the
// macro specialises a global template. Each id is therefore written twice and both must agree: the
// first three groups become numbers and the last sixteen digits become eight bytes, so
// BCFB-B8C809FA5494 turns into 0xBC, 0xFB, 0xB8 and so on. With a wrong digit here, QueryInterface
// asks for an interface the object does not know. A new interface needs its own line.
__CRT_UUID_DECL(tavirelo::platform::toast::IXmlDocument, 0xF7F3A506, 0x1E87, 0x42D6, 0xBC, 0xFB, 0xB8, 0xC8, 0x09, 0xFA, 0x54, 0x94)
__CRT_UUID_DECL(tavirelo::platform::toast::IXmlDocumentIO, 0x6CD0E74E, 0xEE65, 0x4489, 0x9E, 0xBF, 0xCA, 0x43, 0xE8, 0x7B, 0xA6, 0x37)
__CRT_UUID_DECL(tavirelo::platform::toast::IToastActivatedHandler, 0xAB54DE2D, 0x97D9, 0x5528, 0xB6, 0xAD, 0x10, 0x5A, 0xFE, 0x15, 0x65, 0x30)
__CRT_UUID_DECL(tavirelo::platform::toast::IToastNotification, 0x997E2675, 0x059E, 0x4E60, 0x8B, 0x06, 0x17, 0x60, 0x91, 0x7C, 0x8B, 0x80)
__CRT_UUID_DECL(tavirelo::platform::toast::IToastNotification2, 0x9DFB9FD1, 0x143A, 0x490E, 0x90, 0xBF, 0xB9, 0xFB, 0xA7, 0x13, 0x2D, 0xE7)
__CRT_UUID_DECL(tavirelo::platform::toast::IToastNotificationFactory, 0x04124B20, 0x82C6, 0x4229, 0xB1, 0x09, 0xFD, 0x9E, 0xD4, 0x66, 0x2B, 0x53)
__CRT_UUID_DECL(tavirelo::platform::toast::IToastNotifier, 0x75927B93, 0x03F3, 0x41EC, 0x91, 0xD3, 0x6E, 0x5B, 0xAC, 0x1B, 0x38, 0xE7)
__CRT_UUID_DECL(tavirelo::platform::toast::IToastNotificationManagerStatics, 0x50AC103F, 0xD235, 0x4598, 0xBB, 0xEF, 0x98, 0xFE, 0x4D, 0x1A, 0x3A, 0xD4)
