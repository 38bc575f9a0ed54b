// Small widgets with the behaviour of the classic dialog controls the main
// window is laid out for: a label that sizes itself to its text, a bevel and
// an image box that shows a bitmap at its top left corner.
#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QWidget>

namespace korvilen::ui {

// One line of text that sizes itself to that text. A right-aligned label keeps
// its right edge and grows to the left; any other keeps its left edge. It
// paints the window's background behind its text, so a caption laid over a
// bevel's line hides the line, as the layout expects.
class VclLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool alignRight READ alignRight WRITE setAlignRight)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(QColor fontColour READ fontColour WRITE setFontColour)
    // The form sets a label's text through this, so it fits from the start.
    Q_PROPERTY(QString caption READ text WRITE setCaption)
public:
    explicit VclLabel(QWidget* parent = nullptr);

    // Off for the fixed captions (static texts), which keep their laid-out size.
    bool autoSize() const noexcept { return autoSize_; }
    void setAutoSize(bool on);

    bool alignRight() const noexcept { return alignRight_; }
    void setAlignRight(bool on);

    // Sets the text and fits the label to it, as the classic label's Caption
    // does. Only this fits: QLabel::setText is neither virtual nor followed
    // by any signal or event, so no label can see every way its text is set.
    // A name of its own makes plain which call fits, where hiding setText
    // would fit through a VclLabel* and silently not through a QLabel*.
    void setCaption(const QString& text);

    void setFontColour(const QColor& c);
    QColor fontColour() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void fitToText();

    bool alignRight_ = false;
    bool autoSize_ = true;
};

// A three-dimensional frame: a box around its rectangle or a line along its
// bottom edge, raised or lowered. Draws lines only; widgets inside stay visible.
class VclBevel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool bottomLine READ bottomLine WRITE setBottomLine)
    Q_PROPERTY(bool raised READ raised WRITE setRaised)
public:
    explicit VclBevel(QWidget* parent = nullptr);

    // A line along the bottom edge instead of a box.
    bool bottomLine() const noexcept { return bottomLine_; }
    void setBottomLine(bool on);
    // Raised instead of lowered.
    bool raised() const noexcept { return raised_; }
    void setRaised(bool on);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool bottomLine_ = false;
    bool raised_ = false;
};

// Shows a bitmap with its top left corner at the box's top left corner, or
// nothing until one is loaded. Screen readers read its accessible name.
class VclImage : public QLabel {
    Q_OBJECT
public:
    explicit VclImage(QWidget* parent = nullptr);

    // Shows `picture`; `description` says what it shows, for screen readers.
    void setPicture(const QImage& picture, const QString& description);
    const QImage& picture() const noexcept { return picture_; }

private:
    QImage picture_;
};

}  // namespace korvilen::ui
