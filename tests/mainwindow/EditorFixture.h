#pragma once
// The navigation window with a session of five segments whose every value differs, for the
// Editor page's tests; segment 3 is current after UseDistinct().
#include "NavigationFixture.h"

#include "framework_core/Clipboard.h"
#include "framework_core/System.h"
#include "framework_ui/Menu.h"

#include <array>

class EditorTest : public NavigationTest {
protected:
    using Values = std::array<double, 10>;   // time, then the nine values in field order

    void SetUp() override
    {
        NavigationTest::SetUp();
        fw::Keyboard::Reset();
    }
    void TearDown() override
    {
        fw::Keyboard::Reset();
        fw::SetMicrosecondsSource({});
        NavigationTest::TearDown();
    }

    // Segment i (1-based): 10 * i seconds (the first 0), frequency 2 * i, pitches 100 + 10 * i
    // and 105 + 10 * i, light phase 10 * i, sound phase 5 * i, depths 90 - i and 80 - i,
    // brightness 70 - i, volume 60 - i.
    void UseDistinct(int current = 3)
    {
        UseSession(5);
        for (int i = 1; i <= 5; ++i) {
            Segment& s = *Globals::sess->seg(i - 1);
            s.SetSegmentTime(i == 1 ? 0 : 10.0 * i);
            s.SetFrequency(2.0 * i);
            s.SetPitchLeft(100 + 10.0 * i);
            s.SetPitchRight(105 + 10.0 * i);
            s.SetPhaseLight(10.0 * i);
            s.SetPhaseSound(5.0 * i);
            s.SetDepthLight(90 - i);
            s.SetDepthSound(80 - i);
            s.SetBrightness(70 - i);
            s.SetVolume(60 - i);
        }
        Globals::sess->isDefault = true;
        w().TabPanel1()->SetValue(2);
        GoTo(current);
        Globals::Changed = false;
        w().GridNeedsRefresh = false;
    }

    static Values ValuesOf(const Segment& s)
    {
        return {s.SegmentTime(), s.Frequency(), s.PitchLeft(), s.PitchRight(), s.PhaseLight(),
                s.PhaseSound(), s.DepthLight(), s.DepthSound(), s.Brightness(), s.Volume()};
    }
    QList<Values> AllValues() const
    {
        QList<Values> all;
        for (int i = 0; i < Globals::sess->numSegs(); ++i)
            all << ValuesOf(*Globals::sess->seg(i));
        return all;
    }
    QStringList FieldTexts(bool next)
    {
        QStringList t;
        for (int i = 1; i <= 9; ++i)
            t << (next ? w().txtORLNext(i) : w().txtORL(i))->Text();
        return t;
    }

    // Aim the quick actions at the current (false) or following (true) segment, as a field's
    // focus does.
    void Aim(bool next)
    {
        FormEvent ev;
        if (next)
            w().txtORLNext_GotFocus(w().txtORLNext(1), ev);
        else
            w().txtORL_GotFocus(w().txtORL(1), ev);
    }

    void ChooseMenuItem(const char* group, const QString& text)
    {
        fw::MenuItem item(text, text);
        FormEvent ev;
        ev.menu = &item;
        const QString g = QString::fromLatin1(group);
        if (g == "grpLightCur")
            w().grpLightCur_ContextualMenuAction(w().grpLightCur(), ev);
        else if (g == "grpLightNext")
            w().grpLightNext_ContextualMenuAction(w().grpLightNext(), ev);
        else if (g == "grpSoundCur")
            w().grpSoundCur_ContextualMenuAction(w().grpSoundCur(), ev);
        else
            w().grpSoundNext_ContextualMenuAction(w().grpSoundNext(), ev);
    }
};
