// The machine's connection cost from the Network List Manager, over COM in a multithreaded apartment.
// ole32 is loaded at run time, so a system without it gives no answer instead of failing to start.

#include "platform/network_cost.h"
#include "platform/win/com_guid.h"

#include <windows.h>
#include <objbase.h>

#include <cstring>

namespace tavirelo::platform {
namespace {

constexpr char kNetworkListManagerClass[] = "DCB00C01-570F-4A9B-8D69-199FDBA5723B";
constexpr char kNetworkCostManagerInterface[] = "DCB00008-570F-4A9B-8D69-199FDBA5723B";
constexpr HRESULT kChangedMode = static_cast<HRESULT>(0x80010106);  // RPC_E_CHANGED_MODE
constexpr DWORD kAllServers = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER |
                              CLSCTX_REMOTE_SERVER;  // 23

using CoInitializeExFn = HRESULT(WINAPI*)(LPVOID, DWORD);
using CoUninitializeFn = void(WINAPI*)();
using CoCreateInstanceFn = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);

// The connection-cost interface: IUnknown's three methods, then GetCost. Declared here so that the
// reading depends on nothing but ole32's three entry points.
struct NetworkCostManager {
    struct Methods {
        HRESULT(STDMETHODCALLTYPE* queryInterface)(NetworkCostManager*, REFIID, void**);
        ULONG(STDMETHODCALLTYPE* addRef)(NetworkCostManager*);
        ULONG(STDMETHODCALLTYPE* release)(NetworkCostManager*);
        HRESULT(STDMETHODCALLTYPE* getCost)(NetworkCostManager*, DWORD* cost, void* destination);
    };
    const Methods* methods;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

GUID guidOf(const char* text) {
    const std::array<unsigned char, 16> bytes = guidBytes(text);
    GUID guid;
    static_assert(sizeof(guid) == 16);
    std::memcpy(&guid, bytes.data(), sizeof(guid));
    return guid;
}

// Releases, on every way out, what one reading took: the interface, the COM initialisation it owns, ole32.
class Reading {
public:
    ~Reading() {
        if (instance) instance->methods->release(instance);
        if (ownsCom) uninitialize();
        if (ole32) FreeLibrary(ole32);
    }

    HMODULE ole32 = nullptr;
    CoUninitializeFn uninitialize = nullptr;
    bool ownsCom = false;
    NetworkCostManager* instance = nullptr;
};

}  // namespace

std::array<unsigned char, 16> guidBytes(std::string_view s) {
    std::string digits;
    for (char c : s) {
        if (c != '-') digits.push_back(c);
    }
    if (digits.size() != 32) throw InvalidArgumentError("s", "GUID không hợp lệ");
    std::array<unsigned char, 16> raw{};  // the 16 bytes as written, before the byte order of the groups
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const int high = hexValue(digits[2 * i]);
        const int low = hexValue(digits[2 * i + 1]);
        if (high < 0 || low < 0) throw InvalidArgumentError("s", "GUID không hợp lệ");
        raw[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return {raw[3], raw[2], raw[1], raw[0], raw[5], raw[4], raw[7], raw[6],
            raw[8], raw[9], raw[10], raw[11], raw[12], raw[13], raw[14], raw[15]};
}

std::optional<std::uint32_t> readNlmCostSync() {
    Reading reading;
    reading.ole32 = LoadLibraryW(L"ole32.dll");
    if (!reading.ole32) return std::nullopt;
    const auto initialize = reinterpret_cast<CoInitializeExFn>(
        reinterpret_cast<void*>(GetProcAddress(reading.ole32, "CoInitializeEx")));
    const auto uninitialize = reinterpret_cast<CoUninitializeFn>(
        reinterpret_cast<void*>(GetProcAddress(reading.ole32, "CoUninitialize")));
    const auto createInstance = reinterpret_cast<CoCreateInstanceFn>(
        reinterpret_cast<void*>(GetProcAddress(reading.ole32, "CoCreateInstance")));
    if (!initialize || !uninitialize || !createInstance) return std::nullopt;

    const HRESULT initialized = initialize(nullptr, COINIT_MULTITHREADED);
    if (initialized == S_OK || initialized == S_FALSE) {
        reading.uninitialize = uninitialize;
        reading.ownsCom = true;
    } else if (initialized != kChangedMode) {
        return std::nullopt;
    }
    // Already initialised in another mode on this thread: the caller's initialisation is left untouched.

    const GUID classId = guidOf(kNetworkListManagerClass);
    const GUID interfaceId = guidOf(kNetworkCostManagerInterface);
    void* slot = nullptr;
    if (createInstance(classId, nullptr, kAllServers, interfaceId, &slot) != S_OK || !slot) return std::nullopt;
    reading.instance = static_cast<NetworkCostManager*>(slot);

    DWORD cost = 0;
    // No destination address: the cost of the machine's connectivity as a whole.
    if (reading.instance->methods->getCost(reading.instance, &cost, nullptr) != S_OK) return std::nullopt;
    return static_cast<std::uint32_t>(cost);
}

}  // namespace tavirelo::platform
