#pragma once

#include <cstdint>
#include <type_traits>

namespace bv {

// A dialog described as data: each control with its number, kind, text and rectangle in pixels.
// Windows build their widgets from these, so code and tests find a control by its number and the
// layout rules apply to the rectangles as written here.
enum class ControlKind
{
    Label, // static text
    Link,  // static text turned into a link
    Button,
    DefaultButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Edit, // single-line edit
    ReadOnlyEdit,
    MultiLineEdit,
    ComboBox,      // drop-down list
    EditableCombo, // editable drop-down list
    ListBox,
    ReportList, // multi-column list, several rows selectable
    SingleReportList,
    ProgressBar,
    SpinBox,
    DateEdit,
    IpAddress,
    TabBar,
};

// The number of a window's named control (its enum's value), for templates and look-ups.
template <typename Id>
requires std::is_enum_v<Id>
constexpr int controlId(Id id)
{
    return static_cast<int>(id);
}

// The controls of a template stand in the order the keyboard's Tab key visits them, which is
// the order the eye reads the dialog in.
struct ControlTemplate
{
    int id;
    ControlKind kind;
    // UTF-8; the caption, or nullptr. A list's text is the name assistive tools read for it.
    const char *text;
    int x, y, width, height;
    const char *toolTip; // UTF-8 or nullptr; also what assistive tools read as description
    // The caption's access key (Alt and the letter; see mnemonicCaption), 0 for none.
    char mnemonic = 0;
    // A label's control: the label's access key focuses it, and the label names it.
    int buddy = 0;
};

struct DialogTemplate
{
    int id;
    const char *caption; // UTF-8
    int width, height;   // client size in pixels
    const ControlTemplate *controls;
    int controlCount;

    const ControlTemplate *find(int controlNumber) const
    {
        for (int i = 0; i < controlCount; ++i)
            if (controls[i].id == controlNumber)
                return &controls[i];
        return nullptr;
    }
    template <typename Id>
    requires std::is_enum_v<Id>
    const ControlTemplate *find(Id control) const { return find(controlId(control)); }
};

// The controls of dialog 131, the progress window.
enum class ProgressControl
{
    Bar = 1100,
    Text = 1101,
    Abort = 1118, // "中止"
};

// Dialog 131: the progress window of long operations.
const DialogTemplate &progressDialogTemplate();

} // namespace bv
