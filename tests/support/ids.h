#pragma once

// The numbers the editor's windows and messages are known by, written out by hand from the
// dialog templates and the string table rather than included from them: a script that names a
// control here still checks that the resources put that control where the tests expect it.
// A suite takes them, with the script lines of support/script.h, by `using namespace
// testing::drive;`.

namespace zelvan::testing {
inline namespace drive {

namespace dialog {

inline constexpr int kAbout = 100;
inline constexpr int kMainWindow = 102;
inline constexpr int kChara = 129;        // 初期化設定ダイアログ
inline constexpr int kProgram = 130;      // メインプログラム編集ダイアログ
inline constexpr int kServoSelect = 131;  // サーボログ適応サーボ選択
inline constexpr int kBusy = 132;         // shown while a card exchange takes a while
inline constexpr int kCardAddress = 134;  // FlashAirの接続先
inline constexpr int kHistory = 135;      // バックアップ履歴

}  // namespace dialog

namespace main_window {

inline constexpr int kClose = 2;            // 閉じる
inline constexpr int kReadStartup = 4;      // 読込み
inline constexpr int kWriteStartup = 5;     // 書出し
inline constexpr int kRestoreStandard = 6;  // 標準値に戻す
inline constexpr int kCharaSettings = 7;    // 初期化設定
inline constexpr int kMainProgram = 8;      // メインプログラム
inline constexpr int kReadServoLog = 9;     // サーボログ読込み
inline constexpr int kRemoteSend = 10;      // リモート送信
inline constexpr int kCapture = 11;         // キャプチャー
inline constexpr int kImportValues = 12;    // 設定値取込
inline constexpr int kStartProgram = 13;    // 起動プログラム
inline constexpr int kAttenuator = 1000;    // アッテネーター(音声)
inline constexpr int kAttenuatorSpin = 1001;
inline constexpr int kCheckRange = 1003;      // 変更範囲制限
inline constexpr int kValueSetOrigin = 1044;  // 原点補正値
inline constexpr int kValueSetLower = 1045;   // 稼働範囲下限値
inline constexpr int kValueSetUpper = 1046;   // 稼働範囲上限値
inline constexpr int kRemote = 1047;          // リモート接続
inline constexpr int kFlashAir = 1048;        // FlashAir
inline constexpr int kAutoSend = 1080;        // 自動送信

// The robot's servos are numbered ID2 to ID21, as their labels say.
inline constexpr int kFirstServo = 2;
inline constexpr int kLastServo = 21;

// The value box of servo IDn; its spin button follows it.
constexpr int ServoBox(int servo) { return 1004 + 2 * (servo - kFirstServo); }
constexpr int ServoSpin(int servo) { return ServoBox(servo) + 1; }

static_assert(ServoBox(kFirstServo) == 1004 && ServoSpin(kLastServo) == 1043);

// The commands of the main window's menu.
inline constexpr int kAboutCommand = 16;        // バージョン情報 Zelvan(&A)...
inline constexpr int kCardAddressCommand = 32;  // FlashAirの接続先(&F)...
inline constexpr int kHistoryCommand = 48;      // バックアップ履歴(&B)...

}  // namespace main_window

namespace card_address {

inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kAddress = 1200;
inline constexpr int kTry = 1201;     // 接続を確かめる
inline constexpr int kResult = 1202;  // what the try found

}  // namespace card_address

namespace history {

inline constexpr int kClose = 2;              // 閉じる
inline constexpr int kBackups = 1300;         // 日時, ファイル, 場所, サイズ
inline constexpr int kComparison = 1301;      // 項目, バックアップ, 今のファイル
inline constexpr int kValueSetOrigin = 1302;  // 原点補正値
inline constexpr int kValueSetLower = 1303;   // 稼働範囲下限値
inline constexpr int kValueSetUpper = 1304;   // 稼働範囲上限値
inline constexpr int kRestore = 1305;         // 元に戻す
inline constexpr int kNote = 1306;            // what could not be compared or put back

}  // namespace history

namespace about {

inline constexpr int kOk = 1;

}  // namespace about

// The character dialog: one radio group of four.
namespace chara {

inline constexpr int kClose = 2;          // 閉じる
inline constexpr int kRead = 4;           // 読込み
inline constexpr int kWrite = 5;          // 書出し
inline constexpr int kNotDecided = 1002;  // 未決定, or "initialised" while a flag record is shown
inline constexpr int kMischievous = 1003;  // やんちゃ
inline constexpr int kNormal = 1004;       // ノーマル
inline constexpr int kCarefree = 1005;     // 脳天気
// While a flag record is shown the first two read 未決定 and 初期化済, the others hidden.
inline constexpr int kNotInitialised = kNotDecided;
inline constexpr int kInitialised = kMischievous;

}  // namespace chara

// The main program options window.
namespace program_window {

inline constexpr int kClose = 2;               // 閉じる
inline constexpr int kLoad = 4;                // 読込み
inline constexpr int kWrite = 5;               // 書出し
inline constexpr int kColour = 6;              // 任意色設定
inline constexpr int kHiddenCompanion = 1055;  // ソランモード, hidden and disabled

inline constexpr int kTorqueOn = 1045;   // オン(標準)
inline constexpr int kTorqueOff = 1046;  // オフ(脱力化)
inline constexpr int kIdleOff = 1067;    // アイドリングオフ

inline constexpr int kVoiceOn = 1056;   // 音声認識 行う(標準)
inline constexpr int kVoiceOff = 1057;  // 音声認識 行わない

inline constexpr int kVoltageStandard = 1047;  // 監視する(標準)
inline constexpr int kVoltageOff = 1048;       // 監視しない
inline constexpr int kVoltageCustom = 1049;    // 任意の電圧で監視
inline constexpr int kVoltageBox = 1050;
inline constexpr int kLowVoltageWarning = 1062;  // 電圧低下警告
inline constexpr int kWarning2200 = 1063;
inline constexpr int kWarning2100 = 1064;

inline constexpr int kTimeoutStandard = 1051;  // 監視する(標準)
inline constexpr int kTimeoutOff = 1052;       // 監視しない
inline constexpr int kTimeoutCustom = 1053;    // 任意の時間で監視
inline constexpr int kTimeoutBox = 1054;

inline constexpr int kSensorOn = 1058;   // 人感センサー 行う(標準)
inline constexpr int kSensorOff = 1059;  // 人感センサー 行わない

inline constexpr int kStandardColour = 1060;  // 橙色(標準)
inline constexpr int kEnergySaving = 1061;    // 省エネ(輝度減)
inline constexpr int kNoBlink = 1065;         // 点滅なし
inline constexpr int kColourSwatch = 1079;    // the colour the held program has
inline constexpr int kSymmetric = 1066;       // 左右対称
inline constexpr int kPatternList = 1070;
inline constexpr int kPatternPlaceholder = 1072;  // " パターン表示", over the list's face

inline constexpr int kEditionStandard = 1073;   // 通常版
inline constexpr int kEditionAddOn2 = 1074;     // ネルカのミルテ２
inline constexpr int kEditionCompanion = 1075;  // ソランモード
inline constexpr int kEditionAddOn2DX = 1076;   // ネルカのミルテ2DX
inline constexpr int kEditionRide = 1077;       // ネルカライド
inline constexpr int kEditionAddOnLink = 1078;  // ミルテリンク

}  // namespace program_window

namespace servo_select {

inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// The check box of servo IDn: the same number as its value box in the main window.
constexpr int ServoCheck(int servo) { return main_window::ServoBox(servo); }

}  // namespace servo_select

namespace busy {

inline constexpr int kCancel = 2;    // キャンセル
inline constexpr int kItem = 1000;   // the name of the file being moved
inline constexpr int kBytes = 1001;  // bytes so far

}  // namespace busy

// The string table's numbers of the messages.
namespace message {

inline constexpr int kAboutMenuItem = 101;       // バージョン情報 Zelvan(&A)...
inline constexpr int kStartupReadFailed = 103;   // 設定ファイル読込みに失敗しました
inline constexpr int kWrongSettingValue = 104;   // 間違った設定値が書かれています
inline constexpr int kStartupWriteFailed = 105;  // 設定ファイルに書出し失敗しました
inline constexpr int kNoNumber = 106;            // 数字が入力されていません
inline constexpr int kNotDecimal = 107;          // 値は10進数で指定してください
inline constexpr int kOutOfRange = 108;          // 数字が範囲(%1)を越えています
inline constexpr int kStartupWritten = 109;  // 設定ファイルの書出しに成功しました
inline constexpr int kAskRestoreStandard = 110;  // 標準の設定値に戻しますか？
inline constexpr int kWrongCharaFile = 111;  // 初期化設定ファイルが間違っています
inline constexpr int kCharaReadFailed = 112;  // 初期化設定ファイル読込みに失敗しました
inline constexpr int kCharaWriteFailed = 113;  // 初期化設定ファイルに書出し失敗しました
inline constexpr int kCharaWritten = 114;  // 初期化設定ファイルの書出しに成功しました
inline constexpr int kAskLiftRangeLimit = 115;  // ...制限を解除しますか？
inline constexpr int kAskSaveChanges = 116;     // 値が変更されています。...
inline constexpr int kWrongProgram = 117;       // メインプログラムが間違っています
inline constexpr int kProgramOfOtherEdition = 155;  // 選ばれた種類のメインプログラムでは...
inline constexpr int kProgramReadFailed = 118;  // メインプログラム読込みに失敗しました
inline constexpr int kProgramWriteFailed = 119;  // メインプログラムの書出しに失敗しました
inline constexpr int kProgramWritten = 120;  // メインプログラムの書出しに成功しました
inline constexpr int kProgramNotLoaded = 121;  // メインプログラムが読み込まれてません
inline constexpr int kServoLogReadFailed = 122;  // サーボログファイル...の読込みに失敗しました
inline constexpr int kWrongServoLog = 123;  // サーボログファイル...が間違っています
inline constexpr int kRemoteWriteFailed = 129;  // リモートファイルの書込みに失敗しました。...
inline constexpr int kVoltageOutOfRange = 131;  // 電圧監視の任意の値は0～9999で...
inline constexpr int kTimeoutOutOfRange = 132;  // タイムアウト監視の任意の値は0～99999で...
inline constexpr int kCardFailed = 133;  // FlashAirとの通信に失敗しました[%1]
inline constexpr int kRemoteFileRefused = 159;  // カードがリモートファイルを受け付けませんでした。
inline constexpr int kRemoteStarting =
    135;  // 直接命令によるリモート接続プログラムを開始します。...
inline constexpr int kCaptureReadFailed = 136;  // キャプチャーファイルの読み込みに失敗しました。
inline constexpr int kNoCaptureYet = 137;  // まだサーボデータが採取されていません。...
inline constexpr int kVoltageWarning = 141;  // 電圧監視を抑制すると...
inline constexpr int kAskRestoreUnlimited = 142;  // サーボの稼働範囲を標準値に戻しますか？...
inline constexpr int kFixed2DXProgramOnly =
    143;  // ...2DXのメインプログラムは修正版のみ対応しています
inline constexpr int kNoStartProgram = 144;  // 設定ファイルに起動プログラムの指定が見つかりません
inline constexpr int kStartProgramTooLong = 145;  // 起動プログラムのファイル名が長すぎます
inline constexpr int kStartProgramBadName = 146;  // ...使えない文字が含まれています
inline constexpr int kStartProgramOutsideCard = 156;  // 選んだファイルはカードの中にありません...
inline constexpr int kStartProgramChangesFile =
    147;  // ...設定ファイルの形式が変わってしまうため...
// What goes inside kCardFailed's brackets.
inline constexpr int kCardUnreachable = 148;  // カードに接続できません
inline constexpr int kCardNoAnswer = 149;     // カードが応答しません
inline constexpr int kTransferCut = 150;      // 転送が途中で切れました
inline constexpr int kCardErrorStatus = 151;  // カードがエラーを返しました(HTTP %d)
inline constexpr int kCardOtherError = 152;  // カードとの通信でエラーが発生しました
inline constexpr int kCardCopyDiffers = 158;  // カードに保存された内容が書き出した内容と違います
// The card's address window.
inline constexpr int kCardAnswered = 161;      // カードが応答しました
inline constexpr int kCardNotAnswering = 162;  // カードに接続できません
inline constexpr int kBadCardAddress = 163;  // 接続先の書き方が正しくありません。...
inline constexpr int kAddressFromEnvironment = 164;  // 環境変数 ZELVAN_CARD_HOST の接続先 %1 ...
// The busy window's byte count.
inline constexpr int kBusyBytes = 153;           // %1 バイト
inline constexpr int kBusyBytesOfTotal = 154;    // %1 / %2 バイト
inline constexpr int kBusyAwaitingAnswer = 157;  // カードの応答を待っています…
// The backup history.
inline constexpr int kHistoryMenuItem = 165;  // バックアップ履歴(&B)...
inline constexpr int kRestoreQuestion =
    170;  // %1 をこのバックアップの内容に戻します。よろしいですか？
inline constexpr int kUnreadableLabel = 177;  // 読めません

}  // namespace message

}  // namespace drive
}  // namespace zelvan::testing
