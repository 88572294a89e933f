// The segment values' table against the orders it stands for: a segment read from a value
// line whose ten values all differ shows each value in its editor field (current and next),
// in its grid column under its heading, and in its place of the sound preview.
#include "mainwindow/GraphGridFixture.h"
#include "synthesis/PreviewSynth.h"

#include <cmath>

namespace {

using SegmentParameterPlaces = GraphGridTest;

// The places as the window, the grid and the preview have them, written out independently
// of the table; the value is the one the line below gives it.
struct Place {
    const char* value;
    double x;             // value in the line "61;12.5;201;202;3;4;5;6;7;8"
    int editorField;      // txtORL index (txtORLNext the same from 1)
    int gridColumn;
    const char* heading;  // lstParams heading of that column
    int previewPlace;     // -1: not in the preview
    double previewX;      // the preview's scaled value
};

const double kTurn = 3.6 * (preview::kPi / 180.0);

const Place kPlaces[] = {
    {"time", 61, 0, 2, "Time", -1, 0},
    {"frequency", 12.5, 1, 3, "Frequency", preview::F, 12.5},
    {"pitch left", 201, 2, 7, "Left Pitch", preview::PL, 201},
    {"pitch right", 202, 3, 8, "Right Pitch", preview::PR, 202},
    {"sound phase", 3, 5, 10, "Sound Phase", preview::PHS, 3 * kTurn},
    {"light phase", 4, 4, 5, "Light Phase", preview::PHL, 4 * kTurn},
    {"sound depth", 5, 7, 11, "Sound Depth", preview::DS, 0.05},
    {"light depth", 6, 6, 6, "Light Depth", preview::DL, 0.06},
    {"volume", 7, 9, 9, "Volume", preview::VOL, 7 * 0.003 / 2},
    {"brightness", 8, 8, 4, "Brightness", preview::BRI, 8 * 0.001 / 2},
};

} // namespace

TEST_F(SegmentParameterPlaces, ValueLineFieldsReachTheirEditorFieldGridColumnAndPreviewPlace)
{
    const QString line = QStringLiteral("61;12.5;201;202;3;4;5;6;7;8");
    // The second segment is current: the first one's time field always shows 0.
    std::shared_ptr<Session> s = UseSession(Times({0, 30, 30}), 2);
    SegmentPtr read = s->MakeSegment(true, line);
    SegmentPtr next = s->MakeSegment(true, line);
    s->segs = {s->segs[0], read, next};
    s->NumberSegments();
    s->SetSessVals();
    EXPECT_EQ(read->ValueLine(), line);

    w().GridAddSessRows();
    w().GridViewFill();
    fw::Listbox* grid = w().lstParams();
    read->DisplaySeg();
    read->LinkNextSeg(next);
    read->DisplayNextSeg();
    const std::array<float, preview::kParams> heard = preview::SegmentValues(*read);

    int previewPlaces = 0;
    for (int i = 0; i < int(std::size(kPlaces)); ++i) {
        const Place& p = kPlaces[i];
        SCOPED_TRACE(p.value);
        EXPECT_EQ(fw::Val(w().Text(QStringLiteral("txtORL"), p.editorField)), p.x);
        if (p.editorField > 0) {
            EXPECT_EQ(fw::Val(w().Text(QStringLiteral("txtORLNext"), p.editorField)), p.x);
        }
        EXPECT_EQ(grid->Heading(p.gridColumn), QString::fromLatin1(p.heading));
        EXPECT_EQ(grid->Cell(1, p.gridColumn), fw::Str(p.x));
        if (p.previewPlace >= 0) {
            EXPECT_FLOAT_EQ(heard[size_t(p.previewPlace)], float(p.previewX));
            ++previewPlaces;
        }

        // A value typed into the editor field lands in the value line's field of its value.
        Segment typed(true, line, false);
        typed.SetValue(p.editorField, QStringLiteral("1"));
        QStringList fields = line.split(u';');
        fields[i] = QStringLiteral("1");
        EXPECT_EQ(typed.ValueLine(), fields.join(u';'));
    }
    EXPECT_EQ(previewPlaces, preview::kParams);
}
