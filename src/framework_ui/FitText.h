#pragma once
// Captions that fit their box: a label's or button's widget keeps the font it is given as its
// design font and shows its text in that font, or, when the text does not fit, in the same
// font made smaller pixel by pixel until it fits, down to a floor. It fits again whenever its
// text, font or size changes, and when it comes into sight after a change made while it was
// hidden. Used by the framework's own widgets only.
#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QString>

namespace fw::detail {

// The smallest pixel size a caption is made to fit with.
inline constexpr int kMinCaptionPixels = 8;

// The design font, or the same font smaller (in whole pixels, not below kMinCaptionPixels),
// in which every line of text fits within width (wrapped within width and height when wrap).
QFont FittedFont(const QFont& design, const QString& text, int width, int height, bool wrap);

// The width a button's caption has: a check box's or radio button's face less its box and the
// gap after it; a push button's face less its edges.
int CaptionRoom(const QAbstractButton& button);

// Draws the keyboard focus on a push button's face while it has it: a ring inside its edge in
// the highlight colour, plain to see, as the platform's buttons show it.
void DrawButtonFocus(QAbstractButton& button);

template <class W>
class Fitting : public W {
public:
    using W::W;

    void Fit()
    {
        if (!mHaveDesign) {
            mDesign = this->font();
            mHaveDesign = true;
        }
        // A caption out of sight (a page not shown, a window not yet open) is fitted when it
        // comes into sight: measuring it loads its font, which a start need not pay for the
        // pages the user has not opened.
        if (!this->isVisible()) {
            mFitWhenShown = true;
            return;
        }
        mFitWhenShown = false;
        QString text;
        int width = 0;
        bool wrap = false;
        if constexpr (std::is_base_of_v<QLabel, W>) {
            text = this->text();
            width = this->contentsRect().width();
            wrap = this->wordWrap();
        } else {
            // Icons take the face's room in their own way; their captions are left as they are.
            if (!this->icon().isNull())
                return;
            text = this->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
            width = CaptionRoom(*this);
        }
        const int height = this->contentsRect().height();
        // Building a window sets a caption, its font and its size one after another, each of
        // which asks for a fit: the same question is answered once.
        if (mAsked && text == mAskedText && width == mAskedWidth && height == mAskedHeight
            && wrap == mAskedWrap)
            return;
        mAsked = true;
        mAskedText = text;
        mAskedWidth = width;
        mAskedHeight = height;
        mAskedWrap = wrap;
        const QFont f = FittedFont(mDesign, text, width, height, wrap);
        if (f == this->font())
            return;
        mFitting = true;
        this->setFont(f);
        mFitting = false;
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        W::paintEvent(e);
        if constexpr (std::is_base_of_v<QPushButton, W>)
            DrawButtonFocus(*this);
    }
    void showEvent(QShowEvent* e) override
    {
        W::showEvent(e);
        if (mFitWhenShown)
            Fit();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        W::resizeEvent(e);
        Fit();
    }
    void changeEvent(QEvent* e) override
    {
        W::changeEvent(e);
        if (e->type() == QEvent::FontChange && !mFitting) {
            mDesign = this->font();   // a font given from outside is the new design font
            mHaveDesign = true;
            mAsked = false;
            Fit();
        }
    }

private:
    QFont mDesign;
    bool mHaveDesign = false;
    bool mFitting = false;
    bool mFitWhenShown = false;
    bool mAsked = false;   // the last fit's question, asked again for nothing otherwise
    QString mAskedText;
    int mAskedWidth = 0;
    int mAskedHeight = 0;
    bool mAskedWrap = false;
};

} // namespace fw::detail
