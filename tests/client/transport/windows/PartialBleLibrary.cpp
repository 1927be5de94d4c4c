// A library that has only two of the Windows BLE library's functions.
#include <algorithm>
#include <iterator>
#include <type_traits>

#include "util/BleWinrtAbi.h"

extern "C" {

void GetError(Kavu::Util::BleWinrt::ErrorMessage* error) {
    const char16_t text[] = u"Partial";
    std::copy(std::begin(text), std::end(text), error->msg);
}

void Quit() {}

}  // extern "C"

static_assert(std::is_same_v<decltype(GetError), Kavu::Util::BleWinrt::GetErrorFunction>);
static_assert(std::is_same_v<decltype(Quit), Kavu::Util::BleWinrt::QuitFunction>);
