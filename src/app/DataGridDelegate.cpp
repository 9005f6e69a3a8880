/*
 * Edits grid cells and lets callers end an edit from outside. createEditor records the open editor
 * and its cell; FinishEditing, CancelEditing and the event filter act on that record by emitting
 * commitData and closeEditor, which the view handles. Where the text is kept, the commit must come
 * before the close. The tool tips are separate: helpEvent asks TextCutOff whether a cell needs
 * one.
 */
#include "app/DataGridDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolTip>

#include "app/DataGridView.h"
#include "app/FocusStepKeys.h"
#include "session/CellEditorPaste.h"

namespace tulve {

QWidget* DataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The QPointer turns null once the editor is deleted, so a later FinishEditing or
    // CancelEditing cannot reach a dead widget.
    m_editor = editor;
    m_editorIndex = index;
    return editor;
}

void DataGridDelegate::FinishEditing()
{
    QWidget* editor = m_editor;
    // Cleared before the signals go out, so a nested call made while they are handled finds no
    // editor and returns.
    m_editor = nullptr;
    if (editor == nullptr)
        return;
    // The view's own handling of these signals, as when the user presses Enter.
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGridDelegate::CancelEditing()
{
    QWidget* editor = m_editor;
    m_editor = nullptr;
    if (editor != nullptr)
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool DataGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    const int step = event->type() == QEvent::KeyPress && object == m_editor
                         ? FocusStepOfKey(*static_cast<QKeyEvent*>(event))
                         : 0;
    if (step != 0) {
        // Qt's editors take Ctrl+Tab for Tab, the next cell: the typed text is
        // kept and the keyboard leaves the grid instead.
        auto* view = qobject_cast<DataGridView*>(parent());
        QWidget* editor = m_editor;
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (view != nullptr)
            view->LeaveGrid(step > 0);
        return true;
    }
    if (event->type() == QEvent::KeyPress && object == m_editor &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        const CellEditorPaste paste = CellEditorPasteOf(QApplication::clipboard()->text());
        if (paste.Block) {
            // A copy, because m_editorIndex is overwritten as soon as another editor opens. The
            // edit is dropped before the signal, so the typed text is not committed on top of the
            // pasted block.
            const QModelIndex index = m_editorIndex;
            CancelEditing();
            Q_EMIT PasteBlockRequested(index);
            return true;
        }
        // Text for one cell goes in at the cursor and replaces any selection; an editor that is
        // not a line edit falls through to its own paste.
        if (auto* edit = qobject_cast<QLineEdit*>(m_editor)) {
            edit->insert(paste.Text);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool DataGridDelegate::TextCutOff(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (cell.text.isEmpty())
        return false;
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    // The style keeps a margin inside the text rectangle on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // With a text rectangle 100 wide and a margin of 3, the text has 94 pixels: a width of 94
    // fits, 95 counts as cut off.
    return cell.fontMetrics.horizontalAdvance(cell.text) > room.width() - 2 * margin;
}

bool DataGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        if (TextCutOff(option, index)) {
            QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view,
                               option.rect);
            return true;
        }
        // Takes down the tip of a cell visited before; returning true keeps the base class from
        // showing a tip of its own.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace tulve
