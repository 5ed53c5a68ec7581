// The TV sign-in frame with the TV display pieces in it, on a 1080 high screen (the canvas scaled by 1.5):
// the arrow keys move the focus, a screenshot to compare with the design, and the code in it read back
// from the screen's pixels.

#include "app/app_fonts.h"
#include "app/app_router.h"
#include "qr_reader.h"
#include "screenshot.h"
#include "toolkit/router/router.h"
#include "toolkit/scope/provider_scope.h"
#include "ui/ui_kit.h"

#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

const QString kPayload = u"https://127.0.0.1:8443/api/v1/tv?code=K7P2QX"_s;

const QString kFrame = uR"(
import QtQuick
import Tavirelo
TvAuthShell {
    title: "Đăng nhập bằng tài khoản"
    message: "Nhập email và mật khẩu bằng điều khiển, hoặc quét mã bằng điện thoại."
    icon: AuthIcons.lockKey
    error: "Email hoặc mật khẩu không đúng."
    extra: Component {
        Row {
            spacing: 32
            Column {
                width: 440
                spacing: 16
                TvInputTile { objectName: "email"; width: parent.width; label: "Email"; value: "ban@vidu.vn"; autofocus: true; action: () => {} }
                TvInputTile { width: parent.width; label: "Mật khẩu"; value: "••••••••"; action: () => {} }
                TvInputTile { width: parent.width; label: "Ghi chú"; hint: "Không bắt buộc"; action: () => {} }
            }
            TvQrBox { size: 240; payload: "%1"; label: "Mã đăng nhập" }
        }
    }
    actions: [
        KxTvButton { label: "Đăng nhập"; action: () => {} },
        KxTvButton { label: "Quay lại"; action: () => {} }
    ]
    support: Component { TvStatusLine { text: "Đang chờ điện thoại xác nhận…"; busy: true } }
}
)"_s;

}  // namespace

class TestTvAuthShellGui : public QObject {
    Q_OBJECT

private slots:
    void frameOnAFullHdScreen() {
        loadAppFonts();
        registerAppQmlProviders();
        router::Router router({router::Route{.path = u"/"_s, .screen = u"HomeScreen"_s}});
        ProviderScope scope({routerProvider.overrideWithValue(&router)});
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        ui::installUiKit(view.engine());
        scope.attachTo(view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1920, 1080);
        view.setColor(Qt::black);
        QQmlComponent component(view.engine());
        component.setData(kFrame.arg(kPayload).toUtf8(), QUrl(u"qrc:/test/Frame.qml"_s));
        std::unique_ptr<QQuickItem> frame(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(frame, qPrintable(component.errorString()));
        frame->setParentItem(view.contentItem());
        frame->setSize({1920, 1080});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem* canvas = frame->findChild<QQuickItem*>(u"tv-canvas"_s);
        QCOMPARE(canvas->scale(), 1.5);
        // The page takes the focus as a routed page would; the tile asked for it first, and Down moves on.
        frame->forceActiveFocus();
        QQuickItem* email = frame->findChild<QQuickItem*>(u"email"_s);
        QTRY_VERIFY(email->hasActiveFocus());
        QTest::keyClick(&view, Qt::Key_Down);
        QVERIFY(!email->hasActiveFocus());
        QTest::keyClick(&view, Qt::Key_Up);
        QVERIFY(email->hasActiveFocus());
        QTest::qWait(300);  // the fonts and icons settle
        const QImage shot = view.grabWindow();
        QVERIFY(!test::saveScreenshot(shot, u"tv_auth_shell"_s).isEmpty());
        QCOMPARE(test::readQrCode(shot), std::optional(kPayload));
    }
};

QTEST_MAIN(TestTvAuthShellGui)
#include "tst_tv_auth_shell_gui.moc"
