#pragma once
// DesignHistory: the undo and redo steps of a design. A step is opened before a change and closed
// after it (nested steps make one); closing compares the scene with its state when the step was
// opened and keeps only what differs: the records that changed (their geometry is shared with the
// scene, see cowvector.h), the walls, podiums, makers' tables and room fields when they changed,
// and the selection on both sides. A step that changed nothing but the selection is not kept.
// Undo and redo put the kept side back and tell the scene's listeners, so the views and the 3D
// frames follow; the scene's "changed" flag follows the stored state.

#include "sceneobj.h"

#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <vector>

namespace scene
{

class Scene;
struct SceneSnapshot; // designhistory.cpp

class DesignHistory
{
public:
    // Steps kept; older ones are dropped.
    static constexpr int StepLimit = 500;

    explicit DesignHistory(Scene &scene);
    ~DesignHistory();
    DesignHistory(const DesignHistory &) = delete;
    DesignHistory &operator=(const DesignHistory &) = delete;

    Scene &scene() const { return m_scene; }
    QUndoStack &stack() { return m_stack; }

    // ---- steps
    // Opens a step (or a step inside the open one).
    void begin();
    // Closes a step. When the outermost step closes and the scene changed, the step is kept under
    // the given name (or a name from what changed when empty) and true is returned.
    bool end(const QString &name = {});
    bool isOpen() const { return m_depth > 0; }
    // Closes every open step (a drag interrupted by a command); the step is kept as usual.
    void closeAll(const QString &name = {});
    // Opens a step, runs the change and closes the step under name; true when a step was kept.
    template <class F> bool record(const QString &name, F &&change)
    {
        begin();
        change();
        return end(name);
    }

    // ---- undo and redo (an open step is closed first)
    bool canUndo() const { return m_stack.canUndo(); }
    bool canRedo() const { return m_stack.canRedo(); }
    QString undoText() const { return m_stack.undoText(); }
    QString redoText() const { return m_stack.redoText(); }
    void undo();
    void redo();
    // Called after undo or redo put a state back (the window redraws and refreshes its commands).
    void setRestoredCallback(std::function<void()> callback) { m_restored = std::move(callback); }

    // ---- the stored state
    // Forgets every step; the scene as it stands is the stored state (a loaded or new design).
    void clear();
    // The scene as it stands was stored.
    void markStored();

    // Bytes held by the kept steps beyond what they share with the scene (approximate).
    std::size_t memoryUsage() const;

    // The name a step gets from what it changed (see end()).
    static QString nameFor(const SceneSnapshot &before, const Scene &after);

private:
    friend class SceneStep;
    // Puts a side of a step back; called by the steps.
    void restored(bool toClean);

    Scene &m_scene;
    QUndoStack m_stack;
    int m_depth = 0;
    std::unique_ptr<SceneSnapshot> m_open;
    // The last kept state of each record, so that consecutive steps share it.
    std::vector<std::shared_ptr<const SceneObj>> m_last;
    bool m_cleanOrderChanged = false;
    bool m_cleanMaketModified = false;
    std::function<void()> m_restored;
};

// Opens a step for its lifetime.
class HistoryStep
{
public:
    HistoryStep(DesignHistory *history, QString name) : m_history(history), m_name(std::move(name))
    {
        if (m_history) m_history->begin();
    }
    ~HistoryStep()
    {
        if (m_history) m_history->end(m_name);
    }
    HistoryStep(const HistoryStep &) = delete;
    HistoryStep &operator=(const HistoryStep &) = delete;
    void setName(const QString &name) { m_name = name; }

private:
    DesignHistory *m_history;
    QString m_name;
};

} // namespace scene
