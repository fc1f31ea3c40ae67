/*
 * Tests the INI-style settings functions. ReadProfileText and ReadProfileInt return the caller's
 * default where no value is found. WriteProfileText changes one key and keeps every other byte of
 * the file. Each case writes its file text into Zelvan.ini in a temporary folder, calls the
 * function, and compares the result. Write cases also compare the whole file afterwards and read
 * the value back, so each write must round-trip through the reader. UTF-16 files are built as
 * bytes with Utf16File, in the byte order the case names.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/utf16_file.h"
#include "temp_folder.h"

namespace zelvan::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolderTest;
using zelvan::testing::Utf16File;

class Profile : public TempFolderTest {
 protected:
  // Every call overwrites the same Zelvan.ini, so a test that calls Ini again replaces the earlier
  // file.
  fs::path Ini(std::string_view text) {
    const fs::path file = folder() / "Zelvan.ini";
    WriteText(file, text);
    return file;
  }
};

struct ReadCase {
  std::string name;
  std::string file;
  std::string section;
  std::string key;
  std::string expected;  // "<default>" when the default comes back
};

class ProfileRead : public TempFolderTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, ReadsValue) {
  const ReadCase& row = GetParam();
  const fs::path file = folder() / "Zelvan.ini";
  WriteText(file, row.file);
  // "<default>" is passed as the default, so a row expecting it shows that no value was found.
  EXPECT_EQ(ReadProfileText(file, row.section, row.key, "<default>"), row.expected);
}

// Names match without regard to case, and blanks around names and values are trimmed. One matching
// pair of quotes is stripped with the blanks inside it kept. The first key and the first section
// win, and a line starting with ';' after any blanks is a comment. An empty value is a value, not
// the default. UTF-16 text comes back as UTF-8, with a lone surrogate turned into U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"Plain", "[FILE]\nPATH=C:\\robot\\main.bin\n", "FILE", "PATH",
                 "C:\\robot\\main.bin"},
        ReadCase{"NamesIgnoreCase", "[File]\npath=v\n", "FILE", "PATH", "v"},
        ReadCase{"BlanksAroundNames", "  [ FILE ]  \n\t PATH \t= v\n", "FILE", "PATH", "v"},
        ReadCase{"BlanksAroundValue", "[F]\nK=  two words \t\n", "F", "K", "two words"},
        ReadCase{"DoubleQuotesStripped", "[F]\nK=\"  v  \"\n", "F", "K", "  v  "},
        ReadCase{"SingleQuotesStripped", "[F]\nK='v'\n", "F", "K", "v"},
        ReadCase{"MismatchedQuotesKept", "[F]\nK=\"v'\n", "F", "K", "\"v'"},
        ReadCase{"LoneQuoteKept", "[F]\nK=\"\n", "F", "K", "\""},
        ReadCase{"ValueHoldsEquals", "[F]\nK=a=b\n", "F", "K", "a=b"},
        ReadCase{"EmptyValueIsNotDefault", "[F]\nK=\n", "F", "K", ""},
        ReadCase{"MissingKey", "[F]\nK=1\n", "F", "J", "<default>"},
        ReadCase{"MissingSection", "[F]\nK=1\n", "G", "K", "<default>"},
        ReadCase{"KeyBeforeAnySection", "K=1\n[F]\n", "F", "K", "<default>"},
        ReadCase{"KeyOfOtherSection", "[A]\nK=1\n[B]\nX=2\n", "B", "K", "<default>"},
        ReadCase{"CommentedOut", "[F]\n;K=old\n", "F", "K", "<default>"},
        ReadCase{"CommentsSkipped", "[F]\n;K=old\n  ; K=older\nK=real\n", "F", "K", "real"},
        ReadCase{"LineWithoutEquals", "[F]\nK\n", "F", "K", "<default>"},
        ReadCase{"FirstKeyWins", "[F]\nK=1\nK=2\n", "F", "K", "1"},
        ReadCase{"FirstSectionWins", "[F]\nK=1\n[f]\nK=2\n", "F", "K", "1"},
        ReadCase{"LaterDuplicateSectionIgnored", "[F]\nK=1\n[F]\nJ=3\n", "F", "J", "<default>"},
        ReadCase{"CrLf", "[F]\r\nK=v\r\n", "F", "K", "v"},
        ReadCase{"NoFinalLineBreak", "[F]\nK=v", "F", "K", "v"},
        ReadCase{"Bom", "\xEF\xBB\xBF[F]\nK=v\n", "F", "K", "v"},
        ReadCase{"Utf8Value", "[F]\nK=ソラン\\表\n", "F", "K", "ソラン\\表"},
        ReadCase{"EmptyKeyName", "[F]\n=v\n", "F", "", "<default>"},
        ReadCase{"Utf16Le", Utf16File(u"[FILE]\r\nPATH=C:\\ソラン\\表\r\n"), "file", "path",
                 "C:\\ソラン\\表"},
        ReadCase{"Utf16Be", Utf16File(u"[FILE]\r\nPATH=C:\\ソラン\\表\r\n", std::endian::big),
                 "FILE", "PATH", "C:\\ソラン\\表"},
        ReadCase{"Utf16SurrogatePair", Utf16File(u"[F]\nK=\U0001F600\n"), "F", "K", "\U0001F600"},
        // The program holds UTF-8 only; half a pair cannot be part of it.
        ReadCase{"Utf16LoneSurrogate",
                 Utf16File(u"[F]\nK=a\xD800"
                           u"b\n"),
                 "F", "K", "a\uFFFDb"},
        ReadCase{"Utf16MarkWithoutText", Utf16File(u""), "F", "K", "<default>"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(Profile, MissingFileGivesDefaults) {
  const fs::path file = folder() / "absent.ini";
  EXPECT_EQ(ReadProfileText(file, "F", "K", "d"), "d");
  EXPECT_EQ(ReadProfileInt(file, "F", "K", 7), 7);
  // Passing the folder itself as the file must also give the default.
  EXPECT_EQ(ReadProfileText(folder(), "F", "K", "d"), "d");  // a folder, not a file
}

TEST_F(Profile, ReadsLongValueWhole) {
  std::string longValue;
  while (longValue.size() < 1000) longValue += "C:\\ソラン\\base\\表 with spaces ";
  longValue.pop_back();
  const fs::path file = Ini("[FILE]\nPATH=" + longValue + "\n");
  // The three-argument call uses ReadProfileText's own default.
  EXPECT_EQ(ReadProfileText(file, "FILE", "PATH"), longValue);
}

TEST_F(Profile, ReadsInteger) {
  struct Row {
    std::string value;
    int expected;
  };
  // Leading digits are read up to the first non-digit: "12abc" gives 12, "1 2" gives 1, and "0x10"
  // gives 0. Enclosing quotes are stripped first, so "15" in quotes gives 15. An empty or blank
  // value gives the default 99, not 0. Values out of range clamp to INT_MAX or INT_MIN.
  for (const Row& row :
       {Row{"12", 12}, Row{"12abc", 12}, Row{"abc", 0}, Row{"-3", -3}, Row{"+7", 7}, Row{"-", 0},
        Row{"0x10", 0}, Row{"1 2", 1}, Row{"\"15\"", 15}, Row{"", 99}, Row{"  ", 99},
        Row{"2147483647", INT_MAX}, Row{"-2147483648", INT_MIN},
        Row{"99999999999999999999", INT_MAX}, Row{"-99999999999999999999", INT_MIN}}) {
    const fs::path file = Ini("[F]\nK=" + row.value + "\n");
    EXPECT_EQ(ReadProfileInt(file, "F", "K", 99), row.expected) << "K=" << row.value;
  }
  // A section with no such key also returns the default.
  EXPECT_EQ(ReadProfileInt(Ini("[F]\n"), "F", "K", 99), 99);
}

struct WriteCase {
  std::string name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

class ProfileWrite : public TempFolderTest, public ::testing::WithParamInterface<WriteCase> {};

// The whole file must equal the row's after text byte for byte, so any change to an unrelated line
// fails.
TEST_P(ProfileWrite, ChangesOnlyTheKey) {
  const WriteCase& row = GetParam();
  const fs::path file = folder() / "Zelvan.ini";
  WriteText(file, row.before);
  ASSERT_TRUE(WriteProfileText(file, row.section, row.key, row.value).ok());
  EXPECT_EQ(ReadText(file), row.after);
  EXPECT_EQ(ReadProfileText(file, row.section, row.key, "<default>"), row.value);
}

// The matched line becomes KEY=value with no blanks, keeping the file's spelling of the key. A new
// key goes after the section's last non-blank line. A new section goes at the end, after a line
// break is added to an unended last line. New lines use the file's first line break, or "\n" when
// the file has none. Values with outer blanks or enclosing quotes are written inside double
// quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"KeepsHandWrittenLines",
                  "; paths the editor remembers\n"
                  "[FILE]\n"
                  "PATH=C:\\old.bin\n"
                  "Unknown = keep  me \n"
                  "\n"
                  "[OTHER]\n"
                  "  odd=  spacing\t\n",
                  "FILE", "PATH", "C:\\ソラン\\new.bin",
                  "; paths the editor remembers\n"
                  "[FILE]\n"
                  "PATH=C:\\ソラン\\new.bin\n"
                  "Unknown = keep  me \n"
                  "\n"
                  "[OTHER]\n"
                  "  odd=  spacing\t\n"},
        WriteCase{"KeepsKeySpelling", "[file]\n  Path = old \n", "FILE", "PATH", "new",
                  "[file]\nPath=new\n"},
        WriteCase{"CrLfStaysCrLf", "[FILE]\r\nPATH=old\r\n;note\r\n", "FILE", "PATH", "new",
                  "[FILE]\r\nPATH=new\r\n;note\r\n"},
        WriteCase{"NewKeyAfterLastLineOfSection", "[A]\nX=1\n\n\n[B]\nY=2\n", "A", "Z", "3",
                  "[A]\nX=1\nZ=3\n\n\n[B]\nY=2\n"},
        WriteCase{"NewKeyAfterComment", "[A]\n;X=1\n", "A", "X", "2", "[A]\n;X=1\nX=2\n"},
        WriteCase{"NewKeyInCrLfFile", "[A]\r\nX=1\r\n", "A", "Z", "3", "[A]\r\nX=1\r\nZ=3\r\n"},
        WriteCase{"NewKeyAtUnendedLastLine", "[A]\nX=1", "A", "Z", "3", "[A]\nX=1\nZ=3\n"},
        WriteCase{"NewKeyUnderHeaderOnly", "[A]\n[B]\n", "A", "Z", "3", "[A]\nZ=3\n[B]\n"},
        WriteCase{"KeyBeforeSectionsUntouched", "X=0\n[A]\n", "A", "X", "5", "X=0\n[A]\nX=5\n"},
        WriteCase{"FirstOfDuplicateKeys", "[A]\nX=1\nX=2\n", "A", "X", "9", "[A]\nX=9\nX=2\n"},
        WriteCase{"FirstOfDuplicateSections", "[A]\nX=1\n[a]\nX=2\n", "A", "Y", "3",
                  "[A]\nX=1\nY=3\n[a]\nX=2\n"},
        WriteCase{"NewSection", "[A]\nX=1\n", "B", "Y", "2", "[A]\nX=1\n[B]\nY=2\n"},
        WriteCase{"NewSectionAfterUnendedLine", "[A]\nX=1", "B", "Y", "2", "[A]\nX=1\n[B]\nY=2\n"},
        WriteCase{"NewSectionInCrLfFile", "[A]\r\nX=1\r\n", "B", "Y", "2",
                  "[A]\r\nX=1\r\n[B]\r\nY=2\r\n"},
        WriteCase{"FirstLineBreakDecides", "[A]\nX=1\r\n", "A", "Y", "2", "[A]\nX=1\r\nY=2\n"},
        WriteCase{"EmptyFile", "", "B", "Y", "2", "[B]\nY=2\n"},
        WriteCase{"BomKept", "\xEF\xBB\xBF[A]\r\nX=1\r\n", "A", "X", "2",
                  "\xEF\xBB\xBF[A]\r\nX=2\r\n"},
        WriteCase{"BomOnly", "\xEF\xBB\xBF", "B", "Y", "2", "\xEF\xBB\xBF[B]\nY=2\n"},
        WriteCase{"NamesTrimmed", "[A]\nX=1\n", " A ", " X ", "2", "[A]\nX=2\n"},
        // Reading trims blanks and strips enclosing quotes, so such values are quoted.
        WriteCase{"LeadingBlankQuoted", "[A]\n", "A", "X", " a b ", "[A]\nX=\" a b \"\n"},
        WriteCase{"QuotedValueQuotedAgain", "[A]\n", "A", "X", "'q'", "[A]\nX=\"'q'\"\n"},
        WriteCase{"EmptyValue", "[A]\nX=1\n", "A", "X", "", "[A]\nX=\n"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

struct Utf16WriteCase {
  std::string name;
  std::u16string before;
  std::string section;
  std::string key;
  std::string value;
  std::u16string after;
  // Little-endian unless a case says otherwise. The same order is used to build both the before
  // file and the expected after file.
  std::endian order = std::endian::little;
};

class ProfileUtf16Write : public TempFolderTest,
                          public ::testing::WithParamInterface<Utf16WriteCase> {};

// A file saved as UTF-16 is written back as UTF-16 in its own byte order: an ASCII line in it
// would be unreadable to every reader of the file.
TEST_P(ProfileUtf16Write, StaysUtf16) {
  const Utf16WriteCase& row = GetParam();
  const fs::path file = folder() / "Zelvan.ini";
  WriteText(file, Utf16File(row.before, row.order));
  ASSERT_TRUE(WriteProfileText(file, row.section, row.key, row.value).ok());
  // The expected file is built in the row's byte order, so any change of order or encoding fails
  // the comparison.
  EXPECT_EQ(ReadText(file), Utf16File(row.after, row.order));
  EXPECT_EQ(ReadProfileText(file, row.section, row.key, "<default>"), row.value);
}

// MarkOnly has no line break to copy, so its new lines end in "\n" even though the file is UTF-16.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileUtf16Write,
    ::testing::Values(
        Utf16WriteCase{
            "ReplacesKeyKeepsOtherLines",
            u"; メモ\r\n[FILE]\r\nPATH=C:\\old\r\nOTHER = ソラン \r\n\r\n[REMOTE]\r\n"
            u"FLASH_AIR=1\r\n",
            "FILE", "PATH", "/media/ソラン/STARTUP.XML",
            u"; メモ\r\n[FILE]\r\nPATH=/media/ソラン/STARTUP.XML\r\nOTHER = ソラン \r\n\r\n"
            u"[REMOTE]\r\nFLASH_AIR=1\r\n"},
        Utf16WriteCase{"NewKey", u"[A]\r\nX=1\r\n", "A", "Y", "表", u"[A]\r\nX=1\r\nY=表\r\n"},
        Utf16WriteCase{"NewSection", u"[A]\r\nX=1", "B", "Y", "2", u"[A]\r\nX=1\r\n[B]\r\nY=2\r\n"},
        Utf16WriteCase{"MarkOnly", u"", "B", "Y", "2", u"[B]\nY=2\n"},
        Utf16WriteCase{"BigEndianStaysBigEndian", u"[A]\r\nX=1\r\nZ=ソ\r\n", "A", "X", "性格",
                       u"[A]\r\nX=性格\r\nZ=ソ\r\n", std::endian::big},
        // Units no reader here understands still go back as they were.
        Utf16WriteCase{"LoneSurrogatesAndPairsElsewhereKept",
                       u"[A]\r\nN=\xDC00\xD800\r\nE=\U0001F600\r\nX=1\r\n", "A", "X", "2",
                       u"[A]\r\nN=\xDC00\xD800\r\nE=\U0001F600\r\nX=2\r\n"}),
    [](const ::testing::TestParamInfo<Utf16WriteCase>& info) { return info.param.name; });

// UTF-16 holds no bytes that are not text; a file with half a unit at its end is torn, and a
// rewrite would lose the half. Either way the file stays as it is.
TEST_F(Profile, LeavesUtf16FileAloneWhenItCannotHoldTheWrite) {
  const std::string original = Utf16File(u"[A]\r\nX=1\r\n");
  const fs::path file = Ini(original);
  struct Row {
    std::string section;
    std::string key;
    std::string value;
  };
  // Each row holds a section, key or value that is not valid UTF-8: a stray byte, a CP932 pair, or
  // an encoded surrogate. None can be turned into UTF-16, so each write must fail with EILSEQ.
  for (const Row& row : {Row{"A", "X", "/media/\xB1"}, Row{"A", "\xB1", "1"},
                         Row{"\x83\x5C", "X", "1"}, Row{"A", "X", "\xED\xA0\x80"}}) {
    const WriteResult written = WriteProfileText(file, row.section, row.key, row.value);
    EXPECT_FALSE(written.ok()) << row.section << "/" << row.key << "/" << row.value;
    EXPECT_EQ(written.error, EILSEQ);
  }
  EXPECT_EQ(ReadText(file), original);

  // One extra byte gives the file an odd length. Reading then returns the default, and the write
  // is refused with the bytes unchanged.
  const std::string torn = original + '\0';
  WriteText(file, torn);
  EXPECT_EQ(ReadProfileText(file, "A", "X", "<default>"), "<default>");
  EXPECT_FALSE(WriteProfileText(file, "A", "X", "2").ok());
  EXPECT_EQ(ReadText(file), torn);
}

TEST_F(Profile, CreatesMissingFile) {
  const fs::path file = folder() / "Zelvan.ini";
  ASSERT_TRUE(WriteProfileText(file, "FILE", "PATH", "C:\\a b.bin").ok());
  // The new file is plain UTF-8 with "\n" breaks. A blank inside the value needs no quotes.
  EXPECT_EQ(ReadText(file), "[FILE]\nPATH=C:\\a b.bin\n");
}

// Settings folders are often links into a repository of dotfiles: the settings file is
// written through a link into another folder, and the link stays.
TEST_F(Profile, WritesThroughLinkIntoAnotherFolder) {
  fs::create_directory(folder() / "dotfiles");
  const fs::path target = folder() / "dotfiles" / "Zelvan.ini";
  WriteText(target, "[A]\nX=1\n");
  const fs::path link = folder() / "Zelvan.ini";
  std::error_code noLinks;
  fs::create_symlink(target, link, noLinks);
  // The test is skipped where the system refuses to create a symbolic link.
  if (noLinks) GTEST_SKIP() << "no symbolic links here: " << noLinks.message();

  ASSERT_TRUE(WriteProfileText(link, "A", "X", "2").ok());
  // After the write the link must still be a link, and the new value must be in the target file in
  // the other folder.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadText(target), "[A]\nX=2\n");
}

TEST_F(Profile, ValuesReadBackAsWritten) {
  std::string longValue(400, 'x');
  longValue += " end";
  const fs::path file = Ini("[A]\nX=old\n");
  // The values cover outer blanks, quotes, a lone quote, '=' and ';' inside a value, an empty
  // value, and one of 404 bytes. Each is written and read straight back.
  for (const std::string_view value : {"plain", " lead", "trail\t", "\"q\"", "'", "a=b ;c", "",
                                       "ソラン\\base", longValue.c_str()}) {
    ASSERT_TRUE(WriteProfileText(file, "A", "X", value).ok());
    EXPECT_EQ(ReadProfileText(file, "A", "X", "<default>"), value);
  }
}

TEST_F(Profile, RefusesNamesAndValuesThatWouldBreakTheFile) {
  struct Row {
    std::string section;
    std::string key;
    std::string value;
  };
  const std::string original = "[A]\nX=1\n";
  const fs::path file = Ini(original);
  // The rows hold values with line breaks or a zero byte, keys that are empty or blank or contain
  // '=' or start with ';' or '[', and sections containing ']' or a line break. Every one must be
  // refused, and the file must still be the original afterwards.
  for (const Row& row :
       {Row{"A", "X", "1\n[A]\nX=evil"}, Row{"A", "X", "1\r"}, Row{"A", "X", std::string("1\0", 2)},
        Row{"A", "X=Y", "1"}, Row{"A", "", "1"}, Row{"A", "  ", "1"}, Row{"A", ";X", "1"},
        Row{"A", "[X", "1"}, Row{"A]B", "X", "1"}, Row{"A\nB", "X", "1"}}) {
    EXPECT_FALSE(WriteProfileText(file, row.section, row.key, row.value).ok())
        << row.section << "/" << row.key << "/" << row.value;
  }
  EXPECT_EQ(ReadText(file), original);
}

TEST_F(Profile, ReportsFailedWrite) {
  // One write is under a folder that does not exist, and the other targets a folder itself. Both
  // must report failure.
  EXPECT_FALSE(WriteProfileText(folder() / "no such folder" / "Zelvan.ini", "A", "X", "1").ok());
  EXPECT_FALSE(WriteProfileText(folder(), "A", "X", "1").ok());
}

// Rewriting a file that could not be read whole would drop the settings not read.
TEST_F(Profile, LeavesOversizedFileAlone) {
  const fs::path big = folder() / "big.ini";
  WriteText(big, "[A]\nX=1\n");
  // resize_file pads the file with zero bytes to one byte past 16 MiB. The refused write must
  // leave both its size and its first line unchanged.
  fs::resize_file(big, 16 * 1024 * 1024 + 1);
  EXPECT_FALSE(WriteProfileText(big, "A", "X", "2").ok());
  EXPECT_EQ(fs::file_size(big), 16u * 1024 * 1024 + 1);
  EXPECT_EQ(ReadText(big).substr(0, 8), "[A]\nX=1\n");
}

TEST_F(Profile, LeavesUnreadableFileAlone) {
  const fs::path locked = Ini("[A]\nX=1\n");
  fs::permissions(locked, fs::perms::none);
  // The test is skipped where the file still opens with no permissions, such as when running as
  // root.
  if (std::ifstream(locked).good()) GTEST_SKIP() << "permission bits do not bind here";
  EXPECT_FALSE(WriteProfileText(locked, "A", "X", "2").ok());
  // Read permission is given back only so that ReadText can check the contents were kept.
  fs::permissions(locked, fs::perms::owner_read);
  EXPECT_EQ(ReadText(locked), "[A]\nX=1\n");
}

}  // namespace
}  // namespace zelvan::platform
