#pragma once

// A main window in a fresh, empty working folder with scripted prompts: the
// set-up shared by the window tests.

#include <functional>
#include <memory>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>

#include "ScriptedWindowPrompts.h"
#include "app/DataGridView.h"
#include "app/TMainForm.h"
#include "session/DataGridModel.h"

class MainFormFixture
{
public:
    // Makes the current directory a new empty folder, lets `prepare` put files
    // into it, and creates the window there. `started` runs the start-up
    // timer's handler at once.
    void Create(bool started = true, const std::function<void(const QDir&)>& prepare = {})
    {
        m_previousDir = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        if (prepare)
            prepare(QDir(m_dir->path()));
        QDir::setCurrent(m_dir->path());
        auto prompts = std::make_unique<tulve::ScriptedWindowPrompts>();
        m_prompts = prompts.get();
        m_form = std::make_unique<TMainForm>(std::move(prompts));
        if (started)
            m_form->Timer1Timer();
    }

    // Destroys the window and returns what the prompts script found wrong.
    QStringList Destroy()
    {
        if (!m_dir)
            return {};
        const QStringList problems = m_prompts ? m_prompts->Problems() : QStringList();
        m_form.reset();
        m_prompts = nullptr;
        QDir::setCurrent(m_previousDir);
        m_dir.reset();
        return problems;
    }

    TMainForm& Form() { return *m_form; }
    tulve::ScriptedWindowPrompts& Prompts() { return *m_prompts; }
    QString Path(const QString& relative) const { return m_dir->filePath(relative); }

    // Types `rows` into the grid through the view's model, from row 1 on; each
    // row starts with the site reference.
    void Type(const QList<QStringList>& rows)
    {
        QAbstractItemModel* model = m_form->DataGrid->model();
        for (int row = 0; row < rows.size(); ++row)
            for (int column = 0; column < rows[row].size(); ++column)
                model->setData(model->index(row, column), rows[row][column]);
    }

    QString Cell(int column, int row) const { return m_form->DataGridCells->Cell(column, row); }

    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<cannot read " + path.toUtf8() + ">";
        return file.readAll();
    }

private:
    QString m_previousDir;
    std::unique_ptr<QTemporaryDir> m_dir;
    tulve::ScriptedWindowPrompts* m_prompts = nullptr;
    std::unique_ptr<TMainForm> m_form;
};

// The 2 x 2 x 2 worked example as typed into the grid.
inline const QList<QStringList> kWorkedExample = {
    {"S1", "10", "11", "12", "13"},
    {"S2", "20", "21", "22", "23"},
};
