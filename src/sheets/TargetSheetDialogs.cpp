/*
 * Holds the layouts of the seven settings pages and of the summary group editor as constant
 * tables, and hands them out as dialog templates. Each control table lists ids, kinds, texts,
 * positions and sizes; page() joins one with the dialog number and caption from kTargetPages.
 * targetPageTemplate() and summaryEditTemplate() build their templates on the first call and
 * return references to them afterwards. The tables only describe: enabling, list contents and
 * mode-dependent texts have to come from the code that uses the controls.
 */
#include "sheets/TargetSheetDialogs.h"

#include <iterator>

namespace bv {

// The rows must stand in the order of the TargetPage values, because page() uses the value as an
// index here; a row out of place would give a page another page's caption and dialog number. The
// dialog numbers do not follow the page order (168 stands before 143), so they cannot serve as an
// index.
const std::array<TargetPageDef, kTargetPageCount> kTargetPages{{
    {TargetPage::Base, "CTargetBase", 140, "基本設定"},
    {TargetPage::Addresses, "CTargetURL", 142, "個別対象アドレス"},
    {TargetPage::Summary, "CTargetSummary", 168, "集計グループ"},
    {TargetPage::Domains, "CTargetDomain", 143, "ローカルドメイン"},
    {TargetPage::Total, "CTargetTotal", 172, "Total の設定"},
    {TargetPage::Filter, "CTargetFilter", 159, "カスタマイズ"},
    {TargetPage::Etc, "CTargetEtc", 176, "その他"},
}};

namespace {

using K = ControlKind;

// Turns an enumerator into the int the control tables take for ids. It is undefined again after
// the last table so that the one-letter name does not affect later code.
#define C(enumValue) static_cast<int>(enumValue)

// The two radio buttons stand for the switch that TargetSheetCopies makes between the own and the
// common settings. The two buttons beside them make sense only while the own settings are used,
// see commonButtonsEnabled(). In this and the other tables a label's last value is the id of the
// control it belongs to, and a quoted letter is used once per table, which a new control has to
// respect.
const ControlTemplate kBase[] = {
    {C(TargetBaseControl::OwnSettings), K::RadioButton, "ログファイル毎の個別設定", 16, 12, 210, 20,
     nullptr, 'O'},
    {C(TargetBaseControl::CommonSettings), K::RadioButton, "システムの共通設定", 16, 36, 210, 20,
     nullptr, 'S'},
    {C(TargetBaseControl::Register), K::Button, "共通設定として登録", 244, 10, 180, 24,
     "現在の設定をシステムの共通設定として保存", 'G'},
    {C(TargetBaseControl::CopyCommon), K::Button, "共通設定をコピー", 244, 38, 180, 24,
     "システムの共通設定を個別設定にコピー", 'P'},
    {C(TargetBaseControl::All), K::CheckBox, "全てのエントリーを統計の対象にする", 16, 74, 408, 20,
     nullptr, 'E'},
    {C(TargetBaseControl::Dir), K::CheckBox, "ディレクトリアクセスを統計の対象にする", 16, 98, 408,
     20, nullptr, 'R'},
    {C(TargetBaseControl::NoExt), K::CheckBox, "ファイルタイプなしを統計の対象にする", 16, 122, 408,
     20, nullptr, 'N'},
    {C(TargetBaseControl::TypeLabel), K::Label, "統計の対象とするファイルタイプ", 16, 152, 300, 18,
     nullptr, 'T', C(TargetBaseControl::Type)},
    {C(TargetBaseControl::Type), K::Edit, nullptr, 16, 172, 200, 22,
     "統計の対象とするファイルタイプ"},
    {C(TargetBaseControl::TypeList), K::ListBox, "統計の対象とするファイルタイプの一覧", 16, 200,
     200, 108, nullptr},
    {C(TargetBaseControl::Add), K::Button, "追加", 224, 172, 64, 24, nullptr, 'A'},
    {C(TargetBaseControl::Change), K::Button, "変更", 224, 200, 64, 24, nullptr, 'C'},
    {C(TargetBaseControl::Remove), K::Button, "削除", 224, 228, 64, 24, nullptr, 'D'},
};

// The Server label and box are in the table in every case; whether they are needed depends on
// ServerColumns::several. The list is 408 wide, 8 more than the 400 that serverColumns() shares
// out between its columns.
const ControlTemplate kUrl[] = {
    {C(TargetUrlControl::ServerLabel), K::Label, "Server", 16, 12, 120, 18, nullptr, 'S',
     C(TargetUrlControl::Server)},
    {C(TargetUrlControl::Server), K::EditableCombo, nullptr, 16, 30, 120, 22, "Server"},
    {C(TargetUrlControl::UrlLabel), K::Label, "URL", 144, 12, 280, 18, nullptr, 'U',
     C(TargetUrlControl::Url)},
    {C(TargetUrlControl::Url), K::Edit, nullptr, 144, 30, 280, 22, "URL（ワイルドカード可）"},
    {C(TargetUrlControl::List), K::ReportList, "個別対象アドレスの一覧", 16, 60, 408, 200, nullptr},
    {C(TargetUrlControl::Add), K::Button, "追加", 16, 268, 64, 24, nullptr, 'A'},
    {C(TargetUrlControl::Change), K::Button, "変更", 86, 268, 64, 24, nullptr, 'C'},
    {C(TargetUrlControl::Remove), K::Button, "削除", 156, 268, 64, 24, nullptr, 'D'},
    {C(TargetUrlControl::Note), K::Label, "※ URL にはワイルドカードも使用できます。", 16, 298, 408,
     18, nullptr},
};

// The six buttons are 64 wide and follow each other in steps of 68, from 16 to 356, so the last
// one ends at 420. All but "新規" have a matching flag in GroupButtons. "削除" holds the letter D, so
// "下へ" has W.
const ControlTemplate kSummary[] = {
    {C(TargetSummaryControl::List), K::ReportList, "集計グループの一覧", 16, 12, 408, 250, nullptr},
    {C(TargetSummaryControl::New), K::Button, "新規", 16, 272, 64, 24, nullptr, 'N'},
    {C(TargetSummaryControl::Edit), K::Button, "編集", 84, 272, 64, 24, nullptr, 'E'},
    {C(TargetSummaryControl::Copy), K::Button, "複製", 152, 272, 64, 24, nullptr, 'C'},
    {C(TargetSummaryControl::Up), K::Button, "上へ", 220, 272, 64, 24, nullptr, 'U'},
    {C(TargetSummaryControl::Down), K::Button, "下へ", 288, 272, 64, 24, nullptr, 'W'},
    {C(TargetSummaryControl::Remove), K::Button, "削除", 356, 272, 64, 24, nullptr, 'D'},
};

// The entries are edited through the lower-cased list functions, the same ones that serve the file
// types of the base page, so a domain typed with capitals appears in the list in lower case.
const ControlTemplate kDomain[] = {
    {C(TargetDomainControl::Label), K::Label, "ローカルドメイン", 16, 12, 260, 18, nullptr, 'L',
     C(TargetDomainControl::Domain)},
    {C(TargetDomainControl::Domain), K::Edit, nullptr, 16, 30, 260, 22, "ローカルドメイン"},
    {C(TargetDomainControl::List), K::ListBox, "ローカルドメインの一覧", 16, 58, 260, 220, nullptr},
    {C(TargetDomainControl::Add), K::Button, "追加", 284, 30, 64, 24, nullptr, 'A'},
    {C(TargetDomainControl::Change), K::Button, "変更", 284, 58, 64, 24, nullptr, 'C'},
    {C(TargetDomainControl::Remove), K::Button, "削除", 284, 86, 64, 24, nullptr, 'D'},
    {C(TargetDomainControl::Note), K::Label,
     "※ これらのドメインからの Referer はローカルドメインとして扱われます。", 16, 288, 408, 18,
     nullptr},
};

// The four name fields match TotalPageValues::names in order: access, transfer, session, peek.
// Their rows are 28 apart (92, 120, 148, 176), and each label is set 2 lower than its field. The
// first three depend on the Total box alone, the fourth on the peek box as well, as
// totalPageEnabling() works out.
const ControlTemplate kTotal[] = {
    {C(TargetTotalControl::Total), K::CheckBox, "Total 集計を行う", 16, 12, 408, 20, nullptr, 'T'},
    {C(TargetTotalControl::Peek), K::CheckBox, "送信量がゼロのセッションを別項目として集計する", 16,
     36, 408, 20, nullptr, 'Z'},
    {C(TargetTotalControl::NamesLabel), K::Label, "項目名", 16, 70, 200, 18, nullptr},
    {C(TargetTotalControl::AccessLabel), K::Label, "・ 総アクセス数", 32, 94, 180, 20, nullptr, 'A',
     C(TargetTotalControl::AccessName)},
    {C(TargetTotalControl::AccessName), K::Edit, nullptr, 216, 92, 180, 22, "総アクセス数の項目名"},
    {C(TargetTotalControl::TransferLabel), K::Label, "・ 総送信量", 32, 122, 180, 20, nullptr, 'R',
     C(TargetTotalControl::TransferName)},
    {C(TargetTotalControl::TransferName), K::Edit, nullptr, 216, 120, 180, 22, "総送信量の項目名"},
    {C(TargetTotalControl::SessionLabel), K::Label, "・ 総セッション数", 32, 150, 180, 20, nullptr,
     'S', C(TargetTotalControl::SessionName)},
    {C(TargetTotalControl::SessionName), K::Edit, nullptr, 216, 148, 180, 22,
     "総セッション数の項目名"},
    {C(TargetTotalControl::PeekLabel), K::Label, "・ 送信量ゼロのセッション数", 32, 178, 180, 20,
     nullptr, 'P', C(TargetTotalControl::PeekName)},
    {C(TargetTotalControl::PeekName), K::Edit, nullptr, 216, 176, 180, 22,
     "送信量がゼロのセッション数の項目名"},
};

// Both fields hold a whole list as one line of words separated by blanks, as the note tells the
// user. parseMethodFilter() and parseStatusFilter() split it again; a status word that is not a
// positive number is dropped without a message.
const ControlTemplate kFilter[] = {
    {C(TargetFilterControl::MethodLabel), K::Label, "Methodフィルター", 16, 12, 408, 18, nullptr,
     'M', C(TargetFilterControl::Methods)},
    {C(TargetFilterControl::Methods), K::Edit, nullptr, 16, 30, 408, 22, "Methodフィルター"},
    {C(TargetFilterControl::StatusLabel), K::Label, "Statusフィルター", 16, 66, 408, 18, nullptr,
     'S', C(TargetFilterControl::Statuses)},
    {C(TargetFilterControl::Statuses), K::Edit, nullptr, 16, 84, 408, 22, "Statusフィルター"},
    {C(TargetFilterControl::Note), K::Label, "※ 各項目は空白で区切って入力してください。", 16, 118,
     408, 18, nullptr},
};

// The search and non-search boxes of each group form a pair of which at most one may be checked;
// they are check boxes rather than radio buttons because neither is a valid choice too. The table
// does not enforce this. exclusiveChoice() turns a pair into 1, 2 or 0. The level boxes get no
// items here: the directory lists run from 0 to 8, the domain list from 1 to 8, so level 2 is
// entry 2 in the former and entry 1 in the latter.
const ControlTemplate kEtc[] = {
    {C(TargetEtcControl::TargetDirectoryLabel), K::Label, "Directory分類の階層レベル", 16, 12, 220,
     20, nullptr, 'D', C(TargetEtcControl::TargetDirectoryLevel)},
    {C(TargetEtcControl::TargetDirectoryLevel), K::ComboBox, nullptr, 240, 10, 60, 22,
     "Directory分類の階層レベル"},
    {C(TargetEtcControl::DetailDirectoryLabel), K::Label, "Directory集計の階層レベル", 16, 38, 220,
     20, nullptr, 'R', C(TargetEtcControl::DetailDirectoryLevel)},
    {C(TargetEtcControl::DetailDirectoryLevel), K::ComboBox, nullptr, 240, 36, 60, 22,
     "Directory集計の階層レベル"},
    {C(TargetEtcControl::DetailDomainLabel), K::Label, "Domain集計の階層レベル", 16, 64, 220, 20,
     nullptr, 'O', C(TargetEtcControl::DetailDomainLevel)},
    {C(TargetEtcControl::DetailDomainLevel), K::ComboBox, nullptr, 240, 62, 60, 22,
     "Domain集計の階層レベル"},
    {C(TargetEtcControl::OmitRequestQuery), K::CheckBox,
     "Request集計の際、Query部を除外して集計する。", 16, 92, 408, 20, nullptr, 'Q'},
    {C(TargetEtcControl::OmitRefererQuery), K::CheckBox,
     "Referer 集計の際、Query部を除外して集計する。", 16, 114, 408, 20, nullptr, 'F'},
    {C(TargetEtcControl::ClassifyGroup), K::GroupBox, "Referer 分類の集約", 16, 140, 200, 96,
     nullptr},
    {C(TargetEtcControl::OmitLocal), K::CheckBox, "ローカルドメイン", 28, 160, 180, 20, nullptr,
     'L'},
    {C(TargetEtcControl::OmitSearch), K::CheckBox, "検索サイト", 28, 184, 180, 20, nullptr, 'S'},
    {C(TargetEtcControl::OmitNonSearch), K::CheckBox, "非検索サイト", 28, 208, 180, 20, nullptr,
     'N'},
    {C(TargetEtcControl::TallyGroup), K::GroupBox, "Referer 集計の集約", 224, 140, 200, 96,
     nullptr},
    {C(TargetEtcControl::GatherLocal), K::CheckBox, "ローカルドメイン", 236, 160, 180, 20, nullptr,
     'G'},
    {C(TargetEtcControl::GatherSearch), K::CheckBox, "検索サイト", 236, 184, 180, 20, nullptr, 'H'},
    {C(TargetEtcControl::GatherNonSearch), K::CheckBox, "非検索サイト", 236, 208, 180, 20, nullptr,
     'J'},
    {C(TargetEtcControl::CaseKeyword), K::CheckBox,
     "Keywordの大文字と小文字を区別して分類・集計する。", 16, 246, 408, 20, nullptr, 'K'},
    {C(TargetEtcControl::SplitKeyword), K::CheckBox, "Keywordを各語に分割して分類する。", 16, 270,
     408, 20, nullptr, 'W'},
};

// The condition row reads as a Japanese sentence from left to right: field, "が", pattern,
// particle, mode. The particle and the note have no text here because both change with the mode;
// SummaryGroupEditor::particle() and modeNote() supply them. The particle therefore has to be set
// again whenever the mode changes.
const ControlTemplate kSummaryEdit[] = {
    {C(SummaryEditControl::ServerLabel), K::Label, "Server", 16, 12, 120, 18, nullptr, 'S',
     C(SummaryEditControl::Server)},
    {C(SummaryEditControl::Server), K::EditableCombo, nullptr, 16, 30, 120, 22, "Server"},
    {C(SummaryEditControl::NameLabel), K::Label, "集計グループ名", 144, 12, 280, 18, nullptr, 'N',
     C(SummaryEditControl::Name)},
    {C(SummaryEditControl::Name), K::Edit, nullptr, 144, 30, 280, 22, "集計グループ名"},
    {C(SummaryEditControl::ConditionLabel), K::Label, "条件", 16, 64, 200, 18, nullptr, 'F',
     C(SummaryEditControl::Field)},
    {C(SummaryEditControl::Field), K::ComboBox, nullptr, 16, 82, 90, 22, "条件の項目"},
    {C(SummaryEditControl::Subject), K::Label, "が", 110, 82, 20, 22, nullptr},
    {C(SummaryEditControl::Pattern), K::Edit, nullptr, 132, 82, 188, 22, "条件の文字列"},
    {C(SummaryEditControl::Particle), K::Label, nullptr, 326, 82, 20, 22, nullptr},
    {C(SummaryEditControl::Mode), K::ComboBox, nullptr, 348, 82, 76, 22, "一致または含む"},
    {C(SummaryEditControl::Note), K::Label, nullptr, 16, 108, 408, 18, nullptr},
    {C(SummaryEditControl::List), K::ListBox, "条件の一覧", 16, 130, 330, 150, nullptr},
    {C(SummaryEditControl::Add), K::Button, "追加", 354, 130, 70, 24, nullptr, 'A'},
    {C(SummaryEditControl::Change), K::Button, "変更", 354, 158, 70, 24, nullptr, 'C'},
    {C(SummaryEditControl::Remove), K::Button, "削除", 354, 186, 70, 24, nullptr, 'D'},
    {C(SummaryEditControl::Ok), K::DefaultButton, "OK", 262, 292, 76, 26, nullptr},
    {C(SummaryEditControl::Cancel), K::Button, "キャンセル", 346, 292, 78, 26, nullptr},
};

#undef C

// Taking the table by reference to array lets the compiler deduce N, so the control count follows
// when a row is added or removed. The tables have static storage and outlast the templates that
// refer to them.
template <size_t N> DialogTemplate page(TargetPage p, const ControlTemplate (&controls)[N])
{
    // The index is not checked here; the calls below pass only named pages.
    const TargetPageDef &def = kTargetPages[size_t(p)];
    return DialogTemplate{def.dialog,        def.caption, kTargetPageWidth,
                          kTargetPageHeight, controls,    static_cast<int>(N)};
}

} // namespace

const DialogTemplate &targetPageTemplate(TargetPage p)
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference. The order must follow TargetPage, since the lookup below goes by position.
    static const std::array<DialogTemplate, kTargetPageCount> pages{
        page(TargetPage::Base, kBase),       page(TargetPage::Addresses, kUrl),
        page(TargetPage::Summary, kSummary), page(TargetPage::Domains, kDomain),
        page(TargetPage::Total, kTotal),     page(TargetPage::Filter, kFilter),
        page(TargetPage::Etc, kEtc),
    };
    const size_t i = size_t(p);
    // A value past the last page gives the first page instead of reading outside the array. A
    // negative value becomes a very large size_t and ends up there too.
    return pages[i < pages.size() ? i : 0];
}

const DialogTemplate &summaryEditTemplate()
{
    // The editor is no page of the sheet, so it has its own number, caption and size here instead
    // of a row in kTargetPages. In the width of 440 the controls end at 424 (346 + 78 for
    // "キャンセル"), which leaves the same margin of 16 as on the left.
    static const DialogTemplate t{170,          "集計グループの編集",
                                  440,          330,
                                  kSummaryEdit, static_cast<int>(std::size(kSummaryEdit))};
    return t;
}

} // namespace bv
