// Window messages as the program's window procedure sees them, with the Win32 numbers.
#pragma once

#include <cstdint>

namespace platform {

using WindowHandle = std::uintptr_t;  // 0: none
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using MessageResult = std::intptr_t;
using WindowProcedure = MessageResult (*)(WindowHandle window, std::uint32_t message, WParam wParam,
                                          LParam lParam);

struct Message {
    WindowHandle window;
    std::uint32_t message;
    WParam wParam;
    LParam lParam;
};

constexpr std::uint32_t WM_SIZE = 0x0005;        // lParam: client width (low), height (high)
constexpr std::uint32_t WM_ACTIVATE = 0x0006;    // wParam: WA_* (low), minimised (high)
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;        // wParam: the exit code posted
constexpr std::uint32_t WM_KEYDOWN = 0x0100;     // wParam: virtual-key code
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;  // wParam: SC_*

constexpr WParam WA_INACTIVE = 0;
constexpr WParam WA_ACTIVE = 1;

constexpr WParam SC_MINIMIZE = 0xF020;
constexpr WParam SC_CLOSE = 0xF060;
constexpr WParam SC_SCREENSAVE = 0xF140;
constexpr WParam SC_MONITORPOWER = 0xF170;

constexpr LParam KEY_REPEAT_BIT = LParam(1) << 30;  // lParam of a key message: key was down before

constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_F11 = 0x7A;

constexpr std::uint32_t loWord(std::uintptr_t value) { return std::uint32_t(value & 0xFFFFu); }
constexpr std::uint32_t hiWord(std::uintptr_t value) { return std::uint32_t((value >> 16) & 0xFFFFu); }
constexpr std::uintptr_t makeLong(std::uint32_t low, std::uint32_t high) {
    return std::uintptr_t((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}

}  // namespace platform
