// The computer name and the real Windows version numbers (RtlGetVersion, which, unlike GetVersionEx, does
// not depend on the program's compatibility manifest).

#include "platform/host_device_info.h"

#include <windows.h>

namespace tavirelo::platform {
namespace {

using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);

std::optional<std::wstring> computerName() {
    DWORD size = 0;
    GetComputerNameExW(ComputerNameDnsHostname, nullptr, &size);
    if (size == 0) return std::nullopt;
    std::wstring name(size, L'\0');
    if (!GetComputerNameExW(ComputerNameDnsHostname, name.data(), &size)) return std::nullopt;
    name.resize(size);
    return name;
}

}  // namespace

std::optional<HostDeviceInfo> readHostDeviceInfo() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return std::nullopt;
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionCall>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!rtlGetVersion || rtlGetVersion(&version) != 0) return std::nullopt;
    std::optional<std::wstring> name = computerName();
    if (!name) return std::nullopt;
    return HostDeviceInfo{*name, version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber};
}

}  // namespace tavirelo::platform
