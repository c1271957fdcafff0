#pragma once
// fEditHeight: the small dialog "высота подиума, см" that asks for the height of a podium just
// drawn. However it closes, the podium gets the slider's height (at least 5 cm).

#include "scene.h"

#include <QDialog>

class Button;
class QLabel;
class QSlider;

namespace scene
{

class fEditHeight : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MinCm = 5, MaxCm = 100, InitialCm = 30;

    explicit fEditHeight(QWidget *parent = nullptr);
    // The podium the height is for; -1 none.
    // The podium of the scene whose height the dialog sets.
    void setPodium(Scene &scene, int podium)
    {
        m_scene = &scene;
        m_podium = podium;
    }
    int podium() const { return m_podium; }
    int heightCm() const;

    QSlider *Sl = nullptr;
    QLabel *L = nullptr;
    Button *cOK = nullptr;
    Button *cCancel = nullptr;

signals:
    // Emitted once however the dialog closes; the podium already has its height.
    void heightDone(int podium, bool kept);

protected:
    void done(int r) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    Scene *m_scene = nullptr;
    int m_podium = -1;
    bool m_finished = false;
};

} // namespace scene
