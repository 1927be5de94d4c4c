/*
 * Names runtime platforms, telling editor from player on the desktop systems.
 */
#pragma once

enum class RuntimePlatform {
    Android,
    WindowsEditor,
    WindowsPlayer,
    OSXEditor,
    OSXPlayer,
    LinuxEditor,
    LinuxPlayer,
    WSAPlayer
};
