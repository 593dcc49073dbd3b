#pragma once

namespace Dewdrop {

// One step of a tutorial lesson, as data: what it does while it runs, when it is over and
// what happens then. The tutorial runs a lesson's steps in order, one step per frame at most.
struct TutorialStep {
    // Every frame while the step runs.
    enum During { Still, FadeIn, FadeOut, FollowTip, TurnForward, TurnBack };
    // When the step is over.
    enum Until {
        Now,
        AfterDelay,
        Silence,
        SilenceOrSubjectGone,
        Combination,
        PointerGone,
        PointerFaded,
        TurnDone,
    };
    enum PointerAction { PointerKept, PointerOnTip, PointerOnSubject, PointerHidden };
    enum CameraAction { ViewKept, ViewSwitched, ViewSwitchedBack };

    During during = Still;
    Until until = Now;
    float seconds = 0.0f;  // AfterDelay
    // The lesson's line said when the step is over (FollowTip: when the pointer moves on),
    // held that many seconds; -1 for none.
    int line = -1;
    float hold = 0.0f;
    PointerAction pointer = PointerKept;
    CameraAction camera = ViewKept;
    bool last = false;  // the lesson ends with this step
};

}  // namespace Dewdrop
