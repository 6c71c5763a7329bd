#pragma once

#include "app/pages/PageHost.h"
#include "app/pages/ReleaseRow.h"
#include "app/pages/Step.h"
#include "screen/ElementId.h"
#include "screen/ScreenElements.h"

#include <span>
#include <string>
#include <vector>

// One step of the wizard. What the step shows and says is set when the page is made; its
// work is split by when it runs: once when the step is entered, on every application of
// the step (each timer tick and after each action), and when the step is left.

namespace app {

struct PageLayout {
    const char* heading;  // the status text after "Step N of 6: " (the start screen's: all of it)
    const char* name;     // the step's name in the run log: "Step changed to Step N: <name>"
    const char* tip;      // Gilo's tip in this step
    std::vector<screen::ElementId> shown;
    screen::ElementId easel;
};

class WizardPage {
public:
    WizardPage(PageHost& host, Step step, PageLayout layout);
    virtual ~WizardPage() = default;
    WizardPage(const WizardPage&) = delete;
    WizardPage& operator=(const WizardPage&) = delete;

    const PageLayout& Layout() const { return m_layout; }
    // The status text, numbered by the step's place among the steps after the start screen.
    std::string Title() const;
    // Logged when the step is entered through Start, Next or Back.
    std::string LogLine() const;
    std::span<const ReleaseRow> ReleaseRows() const { return m_rows; }

    // The window shows the page's elements, then calls Enter() the first time after another
    // step and Tick() on every application. Leave() runs when the step changes away, after
    // the window has hidden the steps' elements.
    virtual void Enter() {}
    virtual void Tick() {}
    virtual void Leave() {}
    // On timer ticks only, before the step is applied.
    virtual void Track() {}
    // A key released in this step; true when it had a job here.
    virtual bool KeyReleased(int /*key*/) { return false; }
    // The cursor moved dx pixels sideways with the left button held since the drag's last
    // taken part; returns the pixels taken.
    virtual int HorizontalDrag(int /*dx*/) { return 0; }
    // The left button went down at `at`, in screen coordinates.
    virtual void ButtonPressed(screen::Point /*at*/) {}
    // The mouse wheel turned by whole notches (positive: away from the user) at `at`.
    virtual void Wheel(screen::Point /*at*/, int /*notches*/) {}
    // A left-button double click at `at`; its second release follows.
    virtual void DoubleClicked(screen::Point /*at*/) {}

    // The title, followed by what the user last changed in the step, until it is left.
    std::string StatusText() const;
    void ClearStatusNote() { m_statusNote.clear(); }

protected:
    void SetStatusNote(std::string note) { m_statusNote = std::move(note); }
    // What is chosen, and where it stands among the choices: "Gold" over "6 of 9".
    static std::string ChoiceCaption(const std::string& name, int index, int count);

protected:
    PageHost& m_host;
    std::vector<ReleaseRow> m_rows;

private:
    Step m_step;
    PageLayout m_layout;
    std::string m_statusNote;
};

}  // namespace app
