#pragma once

#include <string>
#include <string_view>

// Android runtime permissions. What the user answers is a setting of the stand-in, per permission:
// already granted, granted when requested, or denied.
class AndroidPermissions {
public:
    enum class Answer { Granted, GrantedOnRequest, Denied };

    static bool HasUserAuthorizedPermission(std::string_view permission);
    // Asks the user; does not wait. With GrantedOnRequest the permission holds once asked for.
    static void RequestUserPermission(std::string_view permission);
    static int RequestCount(std::string_view permission);

    // Default for every permission: Granted.
    static void SetAnswer(std::string permission, Answer answer);
};
