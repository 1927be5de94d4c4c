// A library that has only two of the Windows BLE library's functions.
#include <algorithm>
#include <iterator>

extern "C" {

void GetError(char16_t* message) {
    const char16_t text[] = u"Partial";
    std::copy(std::begin(text), std::end(text), message);
}

void Quit() {}

}  // extern "C"
