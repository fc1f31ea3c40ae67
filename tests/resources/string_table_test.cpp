/*
 * Checks the resource string table through three calls. StringIds must list exactly the expected
 * ids, and each of them must load a non-empty text. LoadString must return exact texts for a
 * sample of ids. FormatMessage must put arguments into the %1 placeholder. The tests share no
 * state and can run in any order.
 */
#include "resources/string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvan::resources {
namespace {

TEST(StringTable, HoldsEveryMessageTheEditorShows) {
  // The gaps (102, 124 to 128, 130, 134, 138 to 140, 166 to 169) are ids the table must not hold.
  // StringIds is compared with ==, so both the order and the count must match this list exactly.
  const std::vector<int> expected = {
      101, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
      121, 122, 123, 129, 131, 132, 133, 135, 136, 137, 141, 142, 143, 144, 145, 146, 147, 148, 149,
      150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164,
      // The backup history: its menu item, the restore question, its headers and labels.
      165, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187,
      188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206,
      207, 208, 209, 210, 211};
  EXPECT_EQ(StringIds(), expected);
  // Streaming id into the failure names the empty entry, since the loop alone would not show which
  // one failed.
  for (int id : expected) EXPECT_FALSE(LoadString(id).empty()) << id;
  // 102 is an id missing from the table; LoadString answers it with an empty string rather than
  // failing.
  EXPECT_TRUE(LoadString(102).empty());
}

TEST(StringTable, TextsAreExact) {
  const std::pair<int, std::string_view> samples[] = {
      {101, "バージョン情報 Zelvan(&A)..."},
      {103, "設定ファイル読込みに失敗しました"},
      {109, "設定ファイルの書出しに成功しました"},
      {115,
       "このチェックを外すと標準値±15°を越えて変更できます。\nネルカの範囲を越える事があるので"
       "変更の際は十分注意してください。\n制限を解除しますか？"},
      {116,
       "値が変更されています。\n設定ファイルに書出しますか？\nいいえを答えると変更した値が破"
       "棄されます。"},
      {132,
       "タイムアウト監視の任意の値は0～99999で設定できます。\n範囲を越えているので初期化プロ"
       "グラムは変更されません。"},
      {133, "FlashAirとの通信に失敗しました[%1]"},
      {142,
       "サーボの稼働範囲を標準値に戻しますか？\n標準値(±32767)に戻すと稼働範囲は無制限とな"
       "ります。"},
      {144, "設定ファイルに起動プログラムの指定が見つかりません"},
      {145,
       "起動プログラムのファイル名が長すぎます。\nフォルダー名を含めて107バイトまでにしてください"
       "。"},
      {156,
       "選んだファイルはカードの中にありません。\nカードの一番上のフォルダーにある「%1」を起動"
       "プログラムにしますか？"},
      {158, "カードに保存された内容が書き出した内容と違います"},
      {159, "カードがリモートファイルを受け付けませんでした。"},
      {146, "起動プログラムのファイル名に使えない文字が含まれています"},
      {148, "カードに接続できません"},
      {149, "カードが応答しません"},
      {150, "転送が途中で切れました"},
      {151, "カードがエラーを返しました(HTTP %d)"},
      {160, "FlashAirの接続先(&F)..."},
      {161, "カードが応答しました"},
      {162, "カードに接続できません"},
      {163, "接続先の書き方が正しくありません。\n例: flashair、192.168.0.10、flashair:8080"},
      {164, "環境変数 ZELVAN_CARD_HOST の接続先 %1 が使われます"},
      {165, "バックアップ履歴(&B)..."},
      {170, "%1 をこのバックアップの内容に戻します。よろしいですか？"},
  };
  // The samples are not in id order (146 follows 159), so the streamed id is what identifies a
  // mismatch.
  for (const auto& [id, text] : samples) EXPECT_EQ(LoadString(id), text) << id;
}

TEST(StringTable, FormatsPlaceholders) {
  const std::string range[] = {"-450～-150"};
  EXPECT_EQ(FormatMessage(108, range), "数字が範囲(-450～-150)を越えています");
  const std::string failure[] = {"Could not connect to server"};
  EXPECT_EQ(FormatMessage(133, failure),
            "FlashAirとの通信に失敗しました[Could not connect to server]");
  // A placeholder without an argument, and an argument holding "%1", stay harmless.
  EXPECT_EQ(FormatMessage(133), "FlashAirとの通信に失敗しました[]");
  const std::string nested[] = {"%1%1"};
  EXPECT_EQ(FormatMessage(133, nested), "FlashAirとの通信に失敗しました[%1%1]");
  // A text with no placeholder comes back from FormatMessage unchanged.
  EXPECT_EQ(FormatMessage(116), LoadString(116));
}

}  // namespace
}  // namespace zelvan::resources
