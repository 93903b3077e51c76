// Exports of the value and text helpers.
#define CONTROL_BUILDING_DLL
#include "control/control_api.h"

#include "core/lp_text.h"
#include "core/text_helpers.h"
#include "export_guard.h"

using namespace control;

// A bit number above 7 tests false here, and the set and reset calls then return the byte
// unchanged.
CtlBool __stdcall ctl_GetBits(unsigned char value, unsigned char bit) { return GetBit(value, bit) ? 1 : 0; }

unsigned char __stdcall ctl_SetBits(unsigned char value, unsigned char bit) { return SetBit(value, bit); }

unsigned char __stdcall ctl_ResetBits(unsigned char value, unsigned char bit) { return ResetBit(value, bit); }

CtlBool __stdcall ctl_Compare(CtlLp text, CtlLp pattern) {
    return Guarded<CtlBool>(0, [&] { return ContainsText(FromLp(text), FromLp(pattern)) ? 1 : 0; });
}

// A throw while reading reports 0, the same result as a text with no digits.
int32_t __stdcall ctl_GetNum(CtlLp text) {
    return Guarded<int32_t>(0, [&] { return ReadDigits(FromLp(text)); });
}

// Gives 0 when the second is greater, 1 when the first is greater and 5 when they are equal; a
// failure reports equal.
unsigned char __stdcall ctl_WhatLnMore(CtlLp first, CtlLp second) {
    return Guarded<unsigned char>(static_cast<unsigned char>(LineOrder::Equal), [&] {
        return static_cast<unsigned char>(CompareLines(FromLp(first), FromLp(second)));
    });
}
