// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/ModemParam.h"

// The value tables of both models: display text (UTF-8) and modem code, in
// the order the controls show them. Codes do not always follow that order.
namespace zm::tables {

extern const ParamValue ZM21SpeedUART[15];
extern const ParamValue ZM21SpeedRadio[3];
extern const ParamValue ZM21VoltageInput[10];
extern const ParamValue ZM21VoltageOutput[10];
extern const ParamValue ZM21FrameSize[5];
extern const ParamValue ExchangeMode[2];
extern const ParamValue ZM21Interface[2];
extern const ParamValue ZM21Parity[3];
extern const ParamValue RtsCts[2];
extern const ParamValue ZM21ErrorControl[2];
extern const ParamValue ZM21OperatingTime[2];
extern const ParamValue StartUpTime[3];

extern const ParamValue ZM23SpeedUART[6];
extern const ParamValue ZM23SpeedRadio[5];
extern const ParamValue ZM23VoltageOutput[3];
extern const ParamValue ZM23Exchange[2];

} // namespace zm::tables
