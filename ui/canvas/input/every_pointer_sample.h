#pragma once

namespace velmor::ui {

// While a stroke is held, every pointer sample reaches the canvas. The
// toolkit otherwise joins the moves that queue up behind a slow dab into
// one, and the stroke draws a straight segment where the hand curved. Made
// at a stroke's press and dropped at its end; the setting it found comes
// back then, so hovering and panning keep their joined moves.
class EveryPointerSample {
public:
    EveryPointerSample();
    ~EveryPointerSample();
    EveryPointerSample(EveryPointerSample const&) = delete;
    EveryPointerSample& operator=(EveryPointerSample const&) = delete;

private:
    bool joined_before_;
};

} // namespace velmor::ui
