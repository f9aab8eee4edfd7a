/*
 * Checks how a caption gets the ampersand that marks its keyboard mnemonic, by running one
 * parameterised test over a table of captions, keys and expected results. A key found in the
 * caption is marked where it stands; otherwise it is appended as a capital in parentheses, ahead
 * of closing punctuation.
 */
#include "platform/Mnemonic.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

struct MnemonicCase
{
    const char *caption;
    // Matched in either case; 0 means no key, and then a literal ampersand is still doubled.
    char key;
    const char *expected;
};

class Mnemonic : public ::testing::TestWithParam<MnemonicCase>
{
};

TEST_P(Mnemonic, MarksTheKeyOfTheCaption)
{
    const MnemonicCase &c = GetParam();
    EXPECT_EQ(mnemonicCaption(c.caption, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, Mnemonic,
    ::testing::Values(MnemonicCase{"Setting", 't', "Se&tting"}, // first occurrence, either case
                      MnemonicCase{"Re-count", 'r', "&Re-count"},
                      MnemonicCase{"IP アドレス", 'P', "I&P アドレス"},
                      MnemonicCase{"追加", 'a', "追加(&A)"},
                      MnemonicCase{"サーバー:", 'S', "サーバー(&S):"},
                      MnemonicCase{"プライベートとみなすホスト名：", 'H',
                                   "プライベートとみなすホスト名(&H)："},
                      MnemonicCase{"過去ログの追加表示...", 'P', "過去ログの追加表示(&P)..."},
                      MnemonicCase{"（ホスト名を追加）", 'h', "（ホスト名を追加(&H)）"},
                      MnemonicCase{"照会を排他的に実行する。", 'X', "照会を排他的に実行する(&X)。"},
                      MnemonicCase{"Q&A", 0, "Q&&A"}, // no key: the caption as it reads
                      MnemonicCase{"Q&A", 'x', "Q&&A(&X)"}, MnemonicCase{"", 'o', "(&O)"}));

} // namespace
} // namespace bv
