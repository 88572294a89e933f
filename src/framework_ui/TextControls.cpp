/*
 * Backs labels, text fields, text areas and push buttons with Qt widgets and exposes their values
 * by property name, each class passing names it does not know to its base. In TextEditBase, menu
 * commands and the keyboard's cut and paste run through Edit(), while middle clicks and drops go
 * to PasteText() after checks of their own; both reach the widget through methods the field and
 * the area supply. Changes in the widget come back as Qt signals, which are compared with
 * mLastText before OnTextChange runs. The last part picks a font size at which a caption fits its
 * room.
 */
#include "framework_ui/TextControls.h"

#include "framework_ui/CommandKeys.h"
#include "framework_ui/FitText.h"
#include "framework_ui/Menu.h"
#include "framework_base/Text.h"
#include "framework_core/Clipboard.h"
#include "framework_core/System.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace fw {

namespace {
template <std::size_t N>
bool is(const QString& a, const char (&b)[N]) { return SameName(a, b); }

// Fields and areas count 2 as centre and 3 as right; other numbers, 0 and 1 included, mean left.
// Labels use a different numbering, see Label::UpdateAlignment.
Qt::Alignment fieldAlignment(int a)
{
    switch (a) {
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}
} // namespace

// ---- Label ----

Label::Label() : Control(new detail::Fitting<QLabel>), mLabel(static_cast<QLabel*>(Widget()))
{
    // Without this QLabel guesses the format, and a text such as "<b>" could be taken for markup.
    mLabel->setTextFormat(Qt::PlainText);
    SetTakesFocus(false);
    UpdateAlignment();
}

void Label::SetText(const QString& t)
{
    mText = t;
    mLabel->setText(t);
    // The cast holds because the constructor made the widget as a Fitting<QLabel>. Fit() comes
    // after setText() so that it works on the new text.
    static_cast<detail::Fitting<QLabel>*>(mLabel)->Fit();
}

void Label::SetTextAlign(int a)
{
    mAlign = a;
    UpdateAlignment();
}

void Label::SetMultiline(bool v)
{
    mMultiline = v;
    mLabel->setWordWrap(v);
    UpdateAlignment();
    static_cast<detail::Fitting<QLabel>*>(mLabel)->Fit();
}

// Here 1 is centre and 2 is right, so TextAlign 2 puts a label's text at the right while Alignment
// 2 centres a field's. Wrapped text starts at the top; a label that is not multiline is centred
// vertically.
void Label::UpdateAlignment()
{
    Qt::Alignment h = mAlign == 1 ? Qt::AlignHCenter : mAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
    mLabel->setAlignment(h | (mMultiline ? Qt::AlignTop : Qt::AlignVCenter));
}

// A name handled here answers true at once; the answer for other names is the base class's.
bool Label::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Text") || is(n, "Caption")) SetText(v.toString());
    else if (is(n, "TextAlign")) SetTextAlign(v.toInt());
    else if (is(n, "Multiline")) SetMultiline(v.toBool());
    else if (is(n, "Selectable")) {
        Selectable = v.toBool();
        mLabel->setTextInteractionFlags(Selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    }
    // A label fills its background only when it has a back colour, whatever this says.
    else if (is(n, "Transparent")) KeepAsGiven(n, v);
    else return Control::SetClassProperty(n, v);
    return true;
}

bool Label::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Text") || is(n, "Caption")) o = mText;
    else if (is(n, "TextAlign")) o = mAlign;
    else if (is(n, "Multiline")) o = mMultiline;
    else if (is(n, "Selectable")) o = Selectable;
    else return Control::GetClassProperty(n, o);
    return true;
}

// ---- TextEditBase ----

bool TextEditBase::SetClassProperty(const QString& n, const QVariant& v)
{
    // Setting SelStart drops the selection, so code that wants a range has to set SelStart first
    // and SelLength second.
    if (is(n, "SelStart")) SetSelStart(v.toInt());
    else if (is(n, "SelLength")) SetSelLength(v.toInt());
    else if (is(n, "SelText")) SetSelText(v.toString());
    else return Control::SetClassProperty(n, v);
    return true;
}

bool TextEditBase::OwnsCommandKey(const QKeyEvent* e) const
{
    return IsTextEditingKey(e);
}

// True means the key is used up. The last test works because Qt numbers its special keys from
// Key_Escape upwards: B lies below that mark, F5 above it.
bool TextEditBase::HandleCommandKey(QKeyEvent* e)
{
    // (Paste and cut are typed by the event filter before a key gets here.)
    if (e->matches(QKeySequence::SelectAll)) {
        Edit(EditCommand::SelectAll);
        return true;
    }
    if (e->matches(QKeySequence::Copy)) {
        Edit(EditCommand::Copy);
        return true;
    }
    // A character key held with Ctrl is dropped; Ctrl with a key that types nothing (a
    // function key) is the widget's.
    return IsCommandKey(e) && e->key() < Qt::Key_Escape;
}

bool TextEditBase::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "SelStart")) o = SelStart();
    else if (is(n, "SelLength")) o = SelLength();
    else if (is(n, "SelText")) o = SelText();
    else return Control::GetClassProperty(n, o);
    return true;
}

// A disabled control refuses every command. A password field refuses Cut and Copy, so its hidden
// text does not reach the clipboard, but Clear still works there. Paste is judged by what
// TextToPaste leaves: a clipboard text starting with a line break leaves nothing for a one-line
// field, so Paste is refused.
bool TextEditBase::CanEdit(EditCommand c) const
{
    if (!Widget()->isEnabled())
        return false;
    const bool selection = SelLength() > 0;
    const bool typable = !ReadOnly() && !mTakesNoKeys;
    switch (c) {
    case EditCommand::Cut: return selection && typable && !Password();
    case EditCommand::Copy: return selection && !Password();
    case EditCommand::Paste: return typable && !TextToPaste(Clipboard::Text()).isEmpty();
    case EditCommand::Clear: return selection && typable;
    case EditCommand::SelectAll: return !Text().isEmpty();
    }
    return false;
}

bool TextEditBase::Edit(EditCommand c)
{
    // The check is repeated here, so callers may pass a command without asking CanEdit() first.
    if (!CanEdit(c))
        return false;
    switch (c) {
    case EditCommand::Cut:
        // The selection has to be copied before the delete, which takes away the text SelText()
        // reads.
        Clipboard::SetText(SelText());
        PressDelete(Widget());
        break;
    case EditCommand::Copy:
        Clipboard::SetText(SelText());
        break;
    case EditCommand::Paste:
        PasteText(TextToPaste(Clipboard::Text()));
        break;
    case EditCommand::Clear:
        PressDelete(Widget());
        break;
    case EditCommand::SelectAll:
        SelectAll();
        break;
    }
    return true;
}

// Unlike PasteText(), this hands the text to TypeKeys() when a key handler is set, instead of
// inserting it whole.
void TextEditBase::TypeText(const QString& text)
{
    if (text.isEmpty())
        return;
    // A control with no key handler takes the text in one step (a large paste into a text
    // area would otherwise take one text change per character).
    if (!OnKeyDown && !OnKeyUp) {
        SetSelText(text);
        return;
    }
    TypeKeys(Widget(), text);
}

void TextEditBase::PasteText(const QString& text)
{
    if (text.isEmpty())
        return;
    // The key filter is for keys: the text goes in whole, and the text-change rule judges it.
    QPointer<TextEditBase> alive(this);
    // The insertion can run application handlers, and one of them may delete this control; `alive`
    // is therefore tested before a member is used again. OnKeyUp gets an empty string because no
    // real key was released.
    SetSelText(text);
    // As after typing: the key release stores what the paste left.
    if (alive && OnKeyUp)
        RunGuarded([&] { OnKeyUp(QString()); });
}

// Stops a handler that assigns the same text again from calling itself without end: at depth 1
// such an assignment returns at once. An assignment of a different text inside the handler still
// raises a nested change, which is why this is a counter and not a flag.
void TextEditBase::RaiseTextChange(const std::function<void()>& handler, bool sameText)
{
    if (sameText && mTextChangeDepth > 0)
        return;
    ++mTextChangeDepth;
    RunGuarded(handler);
    --mTextChangeDepth;
}

bool TextEditBase::ShowStandardContextualMenu(const QPoint& globalPos)
{
    PopUpEditMenu(this, globalPos);
    return true;
}

bool TextEditBase::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The keyboard's paste and cut are edits too: they type and delete as the menu's do.
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool paste = ke->matches(QKeySequence::Paste);
        if (paste || ke->matches(QKeySequence::Cut)) {
            // The key is remembered even if the edit is refused below, so that its release is
            // swallowed together with its press and no key handler sees half of the pair.
            mSwallowRelease = ke->key();
            if (paste && !ReadOnly())
                Edit(EditCommand::Paste);
            else if (!paste)
                Edit(EditCommand::Cut);
            // Ending the event here keeps the widget's built-in paste or cut from running as a
            // second edit.
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        if (mSwallowRelease && static_cast<QKeyEvent*>(event)->key() == mSwallowRelease) {
            // A held key sends releases marked as auto-repeat; only the real one ends the
            // swallowing.
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                mSwallowRelease = 0;
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The X11 middle-click paste of the selected text elsewhere.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
            QClipboard* cb = QGuiApplication::clipboard();
            // Where the platform has no mouse selection, the middle button keeps its ordinary
            // handling.
            if (!cb || !cb->supportsSelection())
                break;
            // The text goes in on the release; the press is used up without effect, so the editor
            // does not act on it either.
            if (event->type() == QEvent::MouseButtonRelease && !ReadOnly() && Widget()->isEnabled()) {
                MoveCaretTo(watched, static_cast<QMouseEvent*>(event)->position().toPoint());
                const QString text = cb->text(QClipboard::Selection);
                // A selection of more than 1,048,576 UTF-16 units is ignored, and the click is
                // used up all the same.
                if (text.size() <= 1024 * 1024)
                    PasteText(TextToPaste(text));
            }
            return true;
        }
        break;
    case QEvent::Drop: {
        // Text dropped from elsewhere is typed where it lands; a move within the control
        // keeps the editor's own handling.
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == watched || drop->source() == Widget())
            break;
        if (drop->mimeData() && drop->mimeData()->hasText() && !ReadOnly()) {
            const QString text = drop->mimeData()->text();
            MoveCaretTo(watched, drop->position().toPoint());
            Widget()->setFocus(Qt::OtherFocusReason);
            if (text.size() <= 1024 * 1024)
                PasteText(TextToPaste(text));
        }
        // Reached also when the control is read-only or the text too long, so the editor's own
        // drop handling cannot insert the text after all.
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return Control::eventFilter(watched, event);
}

// ---- TextField ----

TextField::TextField() : TextEditBase(new QLineEdit), mEdit(static_cast<QLineEdit*>(Widget()))
{
    SetTakesFocus(true);
    // A menu that takes the keys keeps the typed text, caret and selection in the field.
    detail::KeepSelectionThroughMenus(mEdit, [this] { UpdateDisplay(); });
    QObject::connect(mEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        // UpdateDisplay() is swapping typed and formatted text; the value itself has not changed.
        if (mSwapping)
            return;
        // An edit of the shown formatted text (a paste without the focus) makes it the text.
        mShowingFormat = false;
        if (t == mLastText)
            return;
        mLastText = t;
        RaiseTextChange(OnTextChange, false);
        // The handler has run by now and may have set another text, so the display is worked out
        // again from the present state.
        UpdateDisplay();
    });
    QObject::connect(mEdit, &QLineEdit::selectionChanged, this, [this] { RunGuarded(OnSelChange); });
}

// While the formatted text is shown, the widget holds only its display form and the real value is
// in mRaw.
QString TextField::Text() const { return mShowingFormat ? mRaw : mEdit->text(); }

QString TextField::ShownText() const { return mEdit->text(); }

// There are three ways through. An unchanged text raises the change by hand. A text set while the
// widget shows the raw value goes through textChanged, which raises it. While the formatted text
// is shown, mSwapping silences that signal, so mRaw and mLastText are set here and the change is
// raised directly.
void TextField::SetText(const QString& t)
{
    if (t == Text()) {
        // Every assignment from code raises TextChange, also of the text already there.
        RaiseTextChange(OnTextChange, true);
        UpdateDisplay();
        return;
    }
    if (!mShowingFormat) {
        mEdit->setText(t);
        return;
    }
    mRaw = t;
    mLastText = t;
    // Done before the handler so that it finds the new display, and again after it because the
    // handler may have changed what should be shown.
    UpdateDisplay();
    RaiseTextChange(OnTextChange, false);
    UpdateDisplay();
}

void TextField::SetFormat(const QString& pattern)
{
    if (pattern == mFormat)
        return;
    mFormat = pattern;
    // An empty pattern ends the formatted display, and this call then puts the typed text back.
    UpdateDisplay();
}

void TextField::ShowInEdit(const QString& text)
{
    if (mEdit->text() == text)
        return;
    // Without the flag, the textChanged handler would take the formatted text for an edit and make
    // it the field's value.
    mSwapping = true;
    mEdit->setText(text);
    mSwapping = false;
}

// The formatted text is shown only while there is a pattern, the field lacks the focus and no menu
// holds it; otherwise the typed text is put back.
void TextField::UpdateDisplay()
{
    if (!mFormat.isEmpty() && !mEdit->hasFocus() && !detail::HeldByMenu(mEdit)) {
        if (!mShowingFormat) {
            // Taken only on the way into the formatted display. On later calls the widget already
            // holds formatted text, which must not overwrite the typed value.
            mRaw = mEdit->text();
            mShowingFormat = true;
        }
        // A text without a digit, such as "n/a", is shown as typed instead of being turned into a
        // number.
        const bool hasDigit = std::any_of(mRaw.begin(), mRaw.end(), [](QChar c) { return c.isDigit(); });
        ShowInEdit(hasDigit ? fw::Format(fw::Val(mRaw), mFormat) : mRaw);
    } else if (mShowingFormat) {
        mShowingFormat = false;
        ShowInEdit(mRaw);
    }
}

bool TextField::eventFilter(QObject* watched, QEvent* event)
{
    // The typed text comes back before the focus handlers run; the format returns after.
    const bool focusIn = watched == mEdit && event->type() == QEvent::FocusIn;
    // Qt moves the focus before it sends either event, so hasFocus() in UpdateDisplay() already
    // gives the new state.
    const bool focusOut = watched == mEdit && event->type() == QEvent::FocusOut;
    if (focusIn)
        UpdateDisplay();
    const bool result = TextEditBase::eventFilter(watched, event);
    if (focusOut)
        UpdateDisplay();
    return result;
}

QString TextField::TextToPaste(const QString& clipboardText) const
{
    // One line: what comes before the first line break.
    const qsizetype end = clipboardText.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    // "one\r\ntwo" gives "one"; a text without a break passes unchanged.
    return end < 0 ? clipboardText : clipboardText.left(end);
}

void TextField::MoveCaretTo(QObject*, const QPoint& at)
{
    // With the selection gone, a paste that follows inserts at the point and replaces nothing.
    mEdit->deselect();
    mEdit->setCursorPosition(mEdit->cursorPositionAt(at));
}

void TextField::SetAlignment(int a)
{
    mAlignment = a;
    mEdit->setAlignment(fieldAlignment(a) | Qt::AlignVCenter);
}

bool TextField::ReadOnly() const { return mEdit->isReadOnly(); }
void TextField::SetReadOnly(bool v) { mEdit->setReadOnly(v); }
bool TextField::Password() const { return mEdit->echoMode() == QLineEdit::Password; }
void TextField::SetPassword(bool v) { mEdit->setEchoMode(v ? QLineEdit::Password : QLineEdit::Normal); }

// Zero or less means no limit: mLimit holds 0 and the widget gets 32767, QLineEdit's own default.
void TextField::SetLimitText(int n)
{
    mLimit = std::max(0, n);
    mEdit->setMaxLength(mLimit > 0 ? mLimit : 32767);
}

QString TextField::CueText() const { return mEdit->placeholderText(); }
void TextField::SetCueText(const QString& t) { mEdit->setPlaceholderText(t); }

int TextField::SelStart() const
{
    // With a selection the caret may stand at either end, so its position alone would not tell the
    // start.
    return mEdit->hasSelectedText() ? mEdit->selectionStart() : mEdit->cursorPosition();
}

void TextField::SetSelStart(int s)
{
    mEdit->setCursorPosition(std::clamp(s, 0, int(mEdit->text().size())));
}

int TextField::SelLength() const { return mEdit->hasSelectedText() ? mEdit->selectionLength() : 0; }

// With 10 characters and a start of 7, asking for 5 selects 3. Zero drops the selection and leaves
// the caret at its start. Positions count in the shown text, which may be the formatted one.
void TextField::SetSelLength(int n)
{
    const int start = SelStart();
    n = std::clamp(n, 0, int(mEdit->text().size()) - start);
    if (n == 0)
        mEdit->setCursorPosition(start);
    else
        mEdit->setSelection(start, n);
}

QString TextField::SelText() const { return mEdit->selectedText(); }

void TextField::SetSelText(const QString& t)
{
    // insert() replaces the selection and works on a read-only field too, so the paths that carry
    // user input test ReadOnly() before they get here.
    mEdit->insert(t);
}

void TextField::SelectAll() { mEdit->selectAll(); }

// Answers true for a read-only field as well: the key is used up though nothing is typed.
bool TextField::TypeTab(QKeyEvent*)
{
    // A field that accepts tabs types them.
    if (!ReadOnly())
        mEdit->insert(QStringLiteral("\t"));
    return true;
}

namespace {
// Text fields and areas always paint their own background with BackColor.
void PaintBaseWith(QWidget* edit, const QColor& color)
{
    QPalette pal = edit->palette();
    // The disabled colours are left alone, so a disabled control keeps the background its palette
    // gives it.
    for (auto g : {QPalette::Active, QPalette::Inactive})
        pal.setColor(g, QPalette::Base, color);
    edit->setPalette(pal);
    edit->setAutoFillBackground(false);
}
} // namespace

void TextField::ApplyColors()
{
    Control::ApplyColors();
    // Comes after Control's colours so that the Base colour set here is the one that stays.
    PaintBaseWith(mEdit, BackColor());
}

bool TextField::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Text")) SetText(v.toString());
    else if (is(n, "Alignment")) SetAlignment(v.toInt());
    else if (is(n, "ReadOnly")) SetReadOnly(v.toBool());
    else if (is(n, "Password")) SetPassword(v.toBool());
    else if (is(n, "LimitText")) SetLimitText(v.toInt());
    else if (is(n, "CueText")) SetCueText(v.toString());
    else if (is(n, "Border")) mEdit->setFrame(v.toBool());
    else if (is(n, "Format")) SetFormat(v.toString());
    else if (is(n, "Mask")) KeepAsGiven(n, v);
    else return TextEditBase::SetClassProperty(n, v);
    return true;
}

// LimitText answers with mLimit, so a field without a limit reads 0 and not the widget's 32767.
bool TextField::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Text")) o = Text();
    else if (is(n, "Alignment")) o = mAlignment;
    else if (is(n, "ReadOnly")) o = ReadOnly();
    else if (is(n, "Password")) o = Password();
    else if (is(n, "LimitText")) o = mLimit;
    else if (is(n, "CueText")) o = CueText();
    else if (is(n, "Border")) o = mEdit->hasFrame();
    else if (is(n, "Format")) o = mFormat;
    else return TextEditBase::GetClassProperty(n, o);
    return true;
}

// ---- TextArea ----

TextArea::TextArea() : TextEditBase(new QTextEdit), mEdit(static_cast<QTextEdit*>(Widget()))
{
    mEdit->setAcceptRichText(false);
    SetTakesFocus(true);
    // Tab moves on to the next control until SetAcceptTabs(true) reverses this.
    mEdit->setTabChangesFocus(true);
    // In a scrolling editor, mouse and drop events arrive at the viewport, so watching the
    // QTextEdit alone would miss them.
    WatchWidget(mEdit->viewport());
    QObject::connect(mEdit, &QTextEdit::textChanged, this, [this] {
        const QString t = mEdit->toPlainText();
        // QTextEdit also sends this signal when only formatting changed, as after SetAlignment();
        // comparing the text keeps those from raising a change.
        if (t == mLastText)
            return;
        if (mLimit > 0 && t.size() > mLimit) {
            // Typing past the limit is undone at once.
            mEdit->undo();
            return;
        }
        mLastText = t;
        RaiseTextChange(OnTextChange, false);
    });
    QObject::connect(mEdit, &QTextEdit::selectionChanged, this, [this] { RunGuarded(OnSelChange); });
}

QString TextArea::Text() const { return mEdit->toPlainText(); }

void TextArea::SetText(const QString& t)
{
    QString norm = t;
    // The pairs must go first: replacing lone "\r" first would turn each "\r\n" into two breaks.
    // toPlainText() uses "\n", so without this step "a\r\nb" would never equal the text already
    // there.
    norm.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (norm == mEdit->toPlainText()) {
        // Every assignment from code raises TextChange, also of the text already there.
        RaiseTextChange(OnTextChange, true);
        return;
    }
    mEdit->setPlainText(norm);
    // setPlainText() builds the document anew, so the alignment has to be given to its new blocks.
    SetAlignment(mAlignment);
}

void TextArea::MoveCaretTo(QObject* watched, const QPoint& at)
{
    QPoint p = at;
    if (watched != mEdit->viewport())
        if (auto* w = qobject_cast<QWidget*>(watched))
            p = w->mapTo(mEdit->viewport(), at);
    // The cursor made from a point has no selection, so a paste that follows replaces nothing.
    mEdit->setTextCursor(mEdit->cursorForPosition(p));
}

void TextArea::AppendText(const QString& t)
{
    // A cursor of its own is used because inserting through the widget's cursor would replace the
    // user's selection. No line break is added before the text.
    QTextCursor c(mEdit->document());
    c.movePosition(QTextCursor::End);
    QString norm = t;
    norm.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(norm);
}

bool TextArea::ReadOnly() const { return mEdit->isReadOnly(); }
void TextArea::SetReadOnly(bool v) { mEdit->setReadOnly(v); }

void TextArea::SetAlignment(int a)
{
    mAlignment = a;
    QTextCursor c(mEdit->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat f;
    f.setAlignment(fieldAlignment(a));
    // Merging changes the alignment alone and keeps the blocks' other settings; the separate
    // cursor leaves the user's selection as it is.
    c.mergeBlockFormat(f);
}

void TextArea::SetScrollbarVertical(bool v)
{
    mScrollV = v;
    mEdit->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TextArea::SetScrollbarHorizontal(bool v)
{
    mScrollH = v;
    mEdit->setHorizontalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Without a horizontal bar the lines wrap at the widget's width; with one they run on and can
    // be scrolled to.
    mEdit->setLineWrapMode(v ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
}

int TextArea::ScrollPosition() const
{
    const int lineH = std::max(1, mEdit->fontMetrics().lineSpacing());
    return mEdit->verticalScrollBar()->value() / lineH;
}

void TextArea::SetScrollPosition(int line)
{
    const int lineH = std::max(1, mEdit->fontMetrics().lineSpacing());
    mEdit->verticalScrollBar()->setValue(std::max(0, line) * lineH);
}

int TextArea::SelStart() const { return mEdit->textCursor().selectionStart(); }

void TextArea::SetSelStart(int s)
{
    QTextCursor c = mEdit->textCursor();
    // A position outside the text is pulled to its nearest end. Moving without KeepAnchor also
    // drops the selection.
    c.setPosition(std::clamp(s, 0, int(mEdit->toPlainText().size())));
    mEdit->setTextCursor(c);
}

int TextArea::SelLength() const
{
    const QTextCursor c = mEdit->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextArea::SetSelLength(int n)
{
    QTextCursor c = mEdit->textCursor();
    const int start = c.selectionStart();
    // A negative length counts as 0, and the end stops at the end of the text: start 7 and length
    // 5 in 10 characters selects 3.
    const int end = std::clamp(start + std::max(0, n), start, int(mEdit->toPlainText().size()));
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    mEdit->setTextCursor(c);
}

QString TextArea::SelText() const
{
    // Qt separates the paragraphs of a selection with U+2029; turning that into "\n" makes the
    // result match Text().
    return mEdit->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void TextArea::SetSelText(const QString& t)
{
    // textCursor() returns a copy, but inserting through it edits the document itself and replaces
    // the selection.
    mEdit->textCursor().insertText(t);
}

void TextArea::SelectAll() { mEdit->selectAll(); }

void TextArea::SetAcceptTabs(bool v)
{
    TextEditBase::SetAcceptTabs(v);
    // The widget's setting is the opposite one: a Tab that is typed cannot also move the focus.
    mEdit->setTabChangesFocus(!v);
}

void TextArea::ApplyColors()
{
    Control::ApplyColors();
    PaintBaseWith(mEdit, BackColor());
}

bool TextArea::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Text")) SetText(v.toString());
    else if (is(n, "ReadOnly")) SetReadOnly(v.toBool());
    else if (is(n, "Alignment")) SetAlignment(v.toInt());
    else if (is(n, "ScrollbarVertical")) SetScrollbarVertical(v.toBool());
    else if (is(n, "ScrollbarHorizontal")) SetScrollbarHorizontal(v.toBool());
    else if (is(n, "LimitText")) SetLimitText(v.toInt());
    else if (is(n, "ScrollPosition")) SetScrollPosition(v.toInt());
    else if (is(n, "Multiline")) { if (!v.toBool()) mEdit->setLineWrapMode(QTextEdit::NoWrap); }
    else if (is(n, "Border")) mEdit->setFrameShape(v.toBool() ? QFrame::StyledPanel : QFrame::NoFrame);
    else if (is(n, "Styled") || is(n, "Format") || is(n, "Mask") || is(n, "HideSelection"))
        KeepAsGiven(n, v);
    else return TextEditBase::SetClassProperty(n, v);
    return true;
}

bool TextArea::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Text")) o = Text();
    else if (is(n, "ReadOnly")) o = ReadOnly();
    else if (is(n, "Alignment")) o = mAlignment;
    else if (is(n, "ScrollbarVertical")) o = mScrollV;
    else if (is(n, "ScrollbarHorizontal")) o = mScrollH;
    else if (is(n, "LimitText")) o = mLimit;
    else if (is(n, "ScrollPosition")) o = ScrollPosition();
    else return TextEditBase::GetClassProperty(n, o);
    return true;
}

// ---- PushButton ----

PushButton::PushButton() : Control(new detail::Fitting<QPushButton>), mButton(static_cast<QPushButton*>(Widget()))
{
    SetTakesFocus(true);
    // In a dialog Qt makes push buttons auto-default, so the focused one would answer Enter;
    // switched off, the default is the one chosen with SetDefault().
    mButton->setAutoDefault(false);
    QObject::connect(mButton, &QPushButton::clicked, this, [this] { RunGuarded(OnAction); });
}

void PushButton::SetCaption(const QString& c)
{
    mCaption = c;
    // "&" has no mnemonic meaning in the framework's captions.
    QString shown = c;
    // Qt takes a single "&" as a shortcut mark, so "Save & Close" is passed as "Save && Close" and
    // appears as written. mCaption keeps the caption as given, for reading back.
    mButton->setText(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
    static_cast<detail::Fitting<QPushButton>*>(mButton)->Fit();
}

void PushButton::SetDefault(bool v)
{
    mDefault = v;
    mButton->setDefault(v);
}

// Going through click() makes a push from code reach OnAction by the same signal as the user's
// press.
void PushButton::Push()
{
    if (mButton->isEnabled())
        mButton->click();
}

bool PushButton::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Caption") || is(n, "Text")) SetCaption(v.toString());
    else if (is(n, "Default")) SetDefault(v.toBool());
    else if (is(n, "Cancel")) Cancel = v.toBool();
    else if (is(n, "ButtonStyle")) KeepAsGiven(n, v);   // a push button has the one style
    else return Control::SetClassProperty(n, v);
    return true;
}

bool PushButton::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Caption") || is(n, "Text")) o = mCaption;
    else if (is(n, "Default")) o = mDefault;
    else if (is(n, "Cancel")) o = Cancel;
    else return Control::GetClassProperty(n, o);
    return true;
}

} // namespace fw

// ---- fitted captions ----

namespace fw::detail {

// Returns the design font if the text fits, otherwise the largest smaller pixel size that does,
// down to kMinCaptionPixels. Without wrapping only the width counts; with it, a height of 0 or
// less means no limit on the height. An empty text or a room without width keeps the design font.
QFont FittedFont(const QFont& design, const QString& text, int width, int height, bool wrap)
{
    const QString shown = text.trimmed();
    if (shown.isEmpty() || width <= 0)
        return design;
    const auto fits = [&](const QFont& f) {
        const QFontMetrics fm(f);
        if (wrap) {
            // The box is made very tall so that only the width shapes the wrapping. A single word
            // too long for the line makes the result wider than the room, which counts as not
            // fitting.
            const QRect r = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, shown);
            return r.width() <= width && (height <= 0 || r.height() <= height);
        }
        // horizontalAdvance() measures one line, so the text is split at its breaks and each part
        // is tested.
        for (const QString& line : shown.split(QLatin1Char('\n')))
            if (fm.horizontalAdvance(line) > width)
                return false;
        return true;
    };
    const QFontMetrics designMetrics(design);
    // A text whose every character could be the font's widest still fits: it needs no shaping,
    // which is what measuring costs (hundreds of captions are set as the main window is built).
    {
        const int widest = designMetrics.maxWidth();
        // Tabs are left out because one can take more room than the widest character.
        bool surely = widest > 0 && !shown.contains(QLatin1Char('\t'));
        int lines = 0;
        for (const QStringView line : QStringView(shown).split(QLatin1Char('\n'))) {
            ++lines;
            // With a widest character of 20 and a room of 200, a line of 10 characters passes
            // unmeasured and one of 11 has to be measured.
            if (qint64(line.size()) * widest > width)
                surely = false;
        }
        // Lines that surely fit are not wrapped further, so the breaks in the text alone give the
        // number of lines.
        if (surely && wrap && height > 0)
            surely = qint64(lines) * std::max(designMetrics.lineSpacing(), designMetrics.height()) <= height;
        if (surely)
            return design;
    }
    int needW = 0;   // the text's widest line (or wrapped block) and its height in the design font
    int needH = 0;
    if (wrap) {
        const QRect r = designMetrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, shown);
        if (r.width() <= width && (height <= 0 || r.height() <= height))
            return design;
        needW = r.width();
        needH = r.height();
    } else {
        for (const QString& line : shown.split(QLatin1Char('\n')))
            needW = std::max(needW, designMetrics.horizontalAdvance(line));
        if (needW <= width)
            return design;
    }
    // The design size has just failed, so the search begins one pixel below it. QFontInfo gives
    // pixels even for a font set in points.
    const int top = QFontInfo(design).pixelSize() - 1;
    QFont f = design;
    // A design font already at or below the smallest size is returned unchanged, never enlarged.
    if (top < kMinCaptionPixels)
        return f;
    // Every size tried loads a font engine of its own, so rather than stepping down from the top
    // one pixel at a time, start where the text's measure says it fits (width scales with the
    // size; a wrapped block's area with its square) and step from there to the largest size that
    // fits: the same size, in one or two tries instead of up to a dozen.
    double scale = needW > width ? double(width) / needW : 1.0;
    // A block 80 high in a room of 20 gives a scale of 0.5, since halving the size also halves the
    // number of wrapped lines, roughly.
    if (wrap && height > 0 && needH > height)
        scale = std::min(scale, std::sqrt(double(height) / needH));
    // A 20 pixel font whose text needs 300 in a room of 200 has a scale of 2/3, so the first try
    // is 13 and the highest allowed is 19.
    const int start = std::clamp(int(std::floor((top + 1) * scale)), kMinCaptionPixels, top);
    const auto fitsAt = [&](int px) {
        f.setPixelSize(px);
        return fits(f);
    };
    int px = start;
    if (fitsAt(px)) {
        while (px < top && fitsAt(px + 1))
            ++px;
    } else {
        while (px > kMinCaptionPixels && !fitsAt(px - 1))
            --px;
        // The loop stops while px is still one above the size that fitted: if 13 fails and 12
        // fits, px is 13 here and becomes 12. If nothing fitted, the floor is kept.
        px = std::max(px - 1, kMinCaptionPixels);
    }
    // The last try may have left f at a size that failed, so the chosen one is set again.
    f.setPixelSize(px);
    return f;   // at the floor: as much of the text as it can show
}

// Check boxes and radio buttons lose the style's indicator and its gap; other buttons lose 6
// pixels, so one 100 wide leaves 94. A very narrow button can give 0 or less, a width for which
// FittedFont() returns the design font.
int CaptionRoom(const QAbstractButton& button)
{
    const QStyle* s = button.style();
    if (qobject_cast<const QCheckBox*>(&button))
        return button.width() - s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &button)
               - s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &button);
    if (qobject_cast<const QRadioButton*>(&button))
        return button.width() - s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button)
               - s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
    return button.width() - 6;
}

} // namespace fw::detail
