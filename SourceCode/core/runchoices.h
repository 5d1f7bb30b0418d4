#pragma once

// What the user chose that a computation of a run depends on, as one plain value: the code that
// starts a computation fills it on the GUI thread (CppUiLogic::runChoices) and hands it over, so
// a later change of the UI cannot change the inputs of a computation already running.
struct RunChoices
{
    // The selection window, ratios of the whole run (0 to 1).
    double selectionFrom = 0.0;
    double selectionTo = 1.0;
    // SuspensionTravel_NS: the suspension's or the wheel's travel, in percent or millimetres.
    int travelType = 1;
    int travelUnit = 0;
    // The fine bin layouts of the distributions.
    bool positionFine = true;
    bool velocityFine = true;
    bool strokeLengthFine = true;
    bool accelerationFine = true;
    bool gyroFine = true;
    bool extAccelerationFine = true;
    // The spectra follow the selection window rather than the whole run.
    bool spectraFollowSelection = false;
};

// The selection window of a run whose rows are displaced by `shift` of its samples (row r
// shows sample r - shift, the comparison run dragged along the main run): the samples it shows
// there, cut to the run. A window the shift moves off the run is empty.
inline void moveSelection(RunChoices &choices, double shift)
{
    if (shift == 0.0)
        return;
    const auto cut = [](double v) { return v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v; };
    choices.selectionFrom = cut(choices.selectionFrom - shift);
    choices.selectionTo = cut(choices.selectionTo - shift);
}
