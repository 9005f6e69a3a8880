#include "app/DataGridDelegate.h"

namespace tulve {

QWidget* DataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    m_editor = editor;
    return editor;
}

void DataGridDelegate::FinishEditing()
{
    QWidget* editor = m_editor;
    m_editor = nullptr;
    if (editor == nullptr)
        return;
    // The view's own handling of these signals, as when the user presses Enter.
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace tulve
