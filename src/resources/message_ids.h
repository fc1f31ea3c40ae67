#pragma once

// The string-table numbers of the messages the editor shows, in one place.
namespace zelvan::messages {

inline constexpr int kAboutItem = 101;
inline constexpr int kStartupReadFailed = 103;
inline constexpr int kStartupBadValue = 104;
inline constexpr int kStartupWriteFailed = 105;
inline constexpr int kNoNumber = 106;
inline constexpr int kNotDecimal = 107;
inline constexpr int kOutOfRange = 108;
inline constexpr int kStartupWritten = 109;
inline constexpr int kRestoreStandard = 110;
inline constexpr int kCharaBadFile = 111;
inline constexpr int kCharaReadFailed = 112;
inline constexpr int kCharaWriteFailed = 113;
inline constexpr int kCharaWritten = 114;
inline constexpr int kRangeLimitOff = 115;
inline constexpr int kUnsavedValues = 116;
inline constexpr int kProgramWrong = 117;
inline constexpr int kProgramOfOtherEdition = 155;  // "%1": the edition radio's caption
inline constexpr int kProgramReadFailed = 118;
inline constexpr int kProgramWriteFailed = 119;
inline constexpr int kProgramWritten = 120;
inline constexpr int kProgramNotLoaded = 121;
inline constexpr int kServoLogReadFailed = 122;
inline constexpr int kServoLogWrong = 123;
inline constexpr int kRemoteWriteFailed = 129;
inline constexpr int kCustomVoltageOutOfRange = 131;
inline constexpr int kCustomTimeoutOutOfRange = 132;
inline constexpr int kCardCommunicationFailed = 133;
inline constexpr int kRemoteStart = 135;
inline constexpr int kCaptureReadFailed = 136;
inline constexpr int kCaptureNotTaken = 137;
inline constexpr int kVoltageMonitoringWarning = 141;
inline constexpr int kRestoreUnlimited = 142;
inline constexpr int kFirst2DXProgram = 143;
inline constexpr int kNoStartProgram = 144;
inline constexpr int kStartProgramNameTooLong = 145;
inline constexpr int kStartProgramNameUnusable = 146;
inline constexpr int kStartProgramChangesLayout = 147;
// The description of a card failure inside message 133's brackets, by kind.
inline constexpr int kCardUnreachable = 148;
inline constexpr int kCardNoAnswer = 149;
inline constexpr int kCardTransferCut = 150;
inline constexpr int kCardErrorStatus = 151;  // "%d": the status code
inline constexpr int kCardOtherFailure = 152;
// The progress window of a card exchange: bytes so far, and bytes so far of all.
inline constexpr int kBusyBytes = 153;
inline constexpr int kBusyBytesOfTotal = 154;
inline constexpr int kBusyAwaitingAnswer = 157;
// In message 133's brackets: the card returned other bytes than the upload sent.
inline constexpr int kCardCopyDiffers = 158;
// The chosen start-up program lies on no card: store its bare name? "%1": the name.
inline constexpr int kStartProgramOutsideCard = 156;
inline constexpr int kRemoteFileRefused = 159;
// The card's address: its menu item and window (dialog 134).
inline constexpr int kCardAddressItem = 160;
inline constexpr int kCardAnswered = 161;
inline constexpr int kCardNotAnswering = 162;
inline constexpr int kBadCardAddress = 163;
inline constexpr int kCardAddressFromEnvironment = 164;  // "%1": the variable's address
// The backup history: its menu item (window 135) and the question before a restore ("%1": the
// file's place).
inline constexpr int kHistoryItem = 165;
inline constexpr int kRestoreQuestion = 170;
// The history's table headers, and the texts of its cells.
inline constexpr int kHeaderTime = 171;
inline constexpr int kHeaderFile = 172;
inline constexpr int kHeaderPlace = 173;
inline constexpr int kHeaderSize = 174;
inline constexpr int kPlaceFolder = 175;
inline constexpr int kPlaceCard = 176;
inline constexpr int kUnreadable = 177;
inline constexpr int kPlaceUnknown = 178;
inline constexpr int kHeaderItem = 179;
inline constexpr int kHeaderBackup = 180;
inline constexpr int kHeaderCurrent = 181;
// The comparison's items: the attenuator, a main program's options, the character.
inline constexpr int kItemAttenuator = 182;
inline constexpr int kItemTorque = 183;
inline constexpr int kItemVoltage = 184;
inline constexpr int kItemWarning = 185;
inline constexpr int kItemTimeout = 186;
inline constexpr int kItemVoice = 187;
inline constexpr int kItemSensor = 188;
inline constexpr int kItemEyeColour = 189;
inline constexpr int kItemBlink = 190;
inline constexpr int kItemCharacter = 191;
// Their values.
inline constexpr int kValueOn = 192;
inline constexpr int kValueOff = 193;
inline constexpr int kValueIdleOff = 194;
inline constexpr int kValueStandard = 195;
inline constexpr int kValueCustom = 196;  // "%1": the value
inline constexpr int kValueOnAt = 197;    // "%1": the threshold
inline constexpr int kValueBlinks = 198;
inline constexpr int kValueNoBlink = 199;
inline constexpr int kValueNotDecided = 200;
inline constexpr int kValueMischievous = 201;
inline constexpr int kValueNormal = 202;
inline constexpr int kValueCarefree = 203;
inline constexpr int kValueDecided = 204;
// The history's note under the comparison.
inline constexpr int kNoBackups = 205;
inline constexpr int kNoDifference = 206;
inline constexpr int kCurrentUnreadable = 207;
inline constexpr int kNoPlaceToRestore = 208;
inline constexpr int kUnreadableBackup = 209;
inline constexpr int kCurrentMissing = 210;
inline constexpr int kChooseBackup = 211;

}  // namespace zelvan::messages
