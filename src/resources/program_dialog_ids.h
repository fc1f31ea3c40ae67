/*
 * Names the control numbers of the main program options window, grouped by the frame each control
 * sits in within its template: torque, voice, voltage, timeout, sensor, eye colour and edition.
 */
#pragma once

// Control IDs of the main program options window (dialog 130).
namespace zelvan::program_dialog_ids {

inline constexpr int kCloseButton = 2;
inline constexpr int kLoadButton = 4;
inline constexpr int kWriteButton = 5;
inline constexpr int kColourButton = 6;
// The template builds this check box both disabled and hidden.
inline constexpr int kUnusedCompanionCheck = 1055;

inline constexpr int kTorqueOnRadio = 1045;
inline constexpr int kTorqueOffRadio = 1046;
// The template builds this radio disabled, and it has two caption lines.
inline constexpr int kIdleOffRadio = 1067;

inline constexpr int kVoiceOnRadio = 1056;
inline constexpr int kVoiceOffRadio = 1057;

inline constexpr int kVoltageStandardRadio = 1047;
inline constexpr int kVoltageOffRadio = 1048;
inline constexpr int kVoltageCustomRadio = 1049;
// The box and the low-voltage warning controls below are built disabled.
inline constexpr int kVoltageBox = 1050;
inline constexpr int kWarningCheck = 1062;
inline constexpr int kWarning2200Radio = 1063;
inline constexpr int kWarning2100Radio = 1064;

inline constexpr int kTimeoutStandardRadio = 1051;
inline constexpr int kTimeoutOffRadio = 1052;
inline constexpr int kTimeoutCustomRadio = 1053;
inline constexpr int kTimeoutBox = 1054;

inline constexpr int kSensorOnRadio = 1058;
inline constexpr int kSensorOffRadio = 1059;

inline constexpr int kStandardColourCheck = 1060;
inline constexpr int kEnergySavingCheck = 1061;
inline constexpr int kNoBlinkCheck = 1065;
inline constexpr int kColourSwatch = 1079;
inline constexpr int kPatternList = 1070;
inline constexpr int kPatternPlaceholder = 1072;
inline constexpr int kSymmetricCheck = 1066;

// Six radios in two rows of three; message kProgramOfOtherEdition inserts one of their captions.
inline constexpr int kStandardEditionRadio = 1073;
inline constexpr int kAddOn2EditionRadio = 1074;
inline constexpr int kCompanionEditionRadio = 1075;
inline constexpr int kAddOn2DXEditionRadio = 1076;
inline constexpr int kRideEditionRadio = 1077;
inline constexpr int kAddOnLinkEditionRadio = 1078;

}  // namespace zelvan::program_dialog_ids
