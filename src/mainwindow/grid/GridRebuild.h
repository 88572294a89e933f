#pragma once
// The grid laid anew from the segments, with no row reselected, as the graph's edits need it.
class SessionWindowView;

namespace gridview {
void RebuildFromSegments(SessionWindowView& w);
}
