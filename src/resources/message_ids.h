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

}  // namespace zelvan::messages
