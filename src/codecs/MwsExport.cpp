/*
 * Builds a session file by parsing a built-in XML template, changing a few elements in the tree
 * and writing the tree out again. Build finds the two top-level parts it changes by name, but
 * everything beneath them by child position, so the template's element order and the indexes in
 * Build must change together. Indentation comes last, once all nodes are in place.
 */
#include "codecs/MwsExport.h"

#include "codecs/PrettyXML.h"
#include "framework_base/Text.h"

namespace mws {

QString TemplateText()
{
    // One entry is one line of the template, except the node element, whose two adjacent literals
    // the compiler joins into one. Build copies that single node for the further segments.
    static const char* const lines[] = {
        "<session version=\"1.1.0.2\">",
        "<specification>", "<spec_name>", "</spec_name>", "</specification>",
        "<wavedata_resource>", "</wavedata_resource>",
        "<wavedata_lastedittime>01/01/0001 00:00:00</wavedata_lastedittime>",
        "<properties>",
        "<length>30</length>", "<loop>False</loop>", "<loop_times>-1</loop_times>",
        "<fadein>0</fadein>", "<fadeout>0</fadeout>", "<custom_stopfade>15</custom_stopfade>",
        "<description>", "</description>", "<showdescript_onload>False</showdescript_onload>",
        "<sampling_rate_onsave>44100</sampling_rate_onsave>",
        "<session_amplification>0</session_amplification>", "<solo_id>", "</solo_id>",
        "<gui_properties>", "<zoom_level>0</zoom_level>",
        "<toppanel_expanded>True</toppanel_expanded>",
        "<enginepanel_expanded>False</enginepanel_expanded>",
        "<default_entrainment_track>Entrainment</default_entrainment_track>",
        "</gui_properties>",
        "<visualization_settings>", "<use_sessionmix>False</use_sessionmix>",
        "<apply_fades>True</apply_fades>", "</visualization_settings>",
        "<advanced_settings>",
        "<disable_chromapulsate_filtering>False</disable_chromapulsate_filtering>",
        "<require_chromapulsate_reference>False</require_chromapulsate_reference>",
        "<initial_chromapulsate_delay>1</initial_chromapulsate_delay>", "</advanced_settings>",
        "<realtime_export_settings>", "<rt_export_enabled>False</rt_export_enabled>",
        "<rt_export_format>3</rt_export_format>", "<rt_naming_option>0</rt_naming_option>",
        "<rt_overwrite_option>0</rt_overwrite_option>", "<rt_filename_base>",
        "</rt_filename_base>", "<location_params>", "<location_params>", "</location_params>",
        "<custom_location>", "</custom_location>", "<location_type>0</location_type>",
        "</location_params>", "</realtime_export_settings>",
        "<session_end_settings>", "<shutdown_options>0</shutdown_options>", "<session_path>",
        "</session_path>", "<sound_path>", "</sound_path>", "<file_path>", "</file_path>",
        "<file_args>", "</file_args>", "<play_sound>False</play_sound>",
        "<play_session>False</play_session>", "<execute_file>False</execute_file>",
        "</session_end_settings>",
        "</properties>",
        "<engines>", "</engines>",
        "<controllers>", "<track>", "<properties>", "<id>Entrainment</id>", "<type>501</type>",
        "<allow_block_overlapping>False</allow_block_overlapping>", "<pan>0</pan>",
        "<muted>False</muted>", "<graph_prefs>", "<rampbydefault>True</rampbydefault>",
        "</graph_prefs>", "<gui_properties>", "<edit_type>-1</edit_type>",
        "<show_type>-1</show_type>", "<toppanel_expanded>True</toppanel_expanded>",
        "<zoom_level>0</zoom_level>", "<open>False</open>", "</gui_properties>",
        "<effects_added>", "</effects_added>", "</properties>",
        "<blocks>", "<block>", "<properties>", "<type>501</type>", "<id>Entrainment</id>",
        "<start>00:00:00</start>", "<duration>00:30:00</duration>",
        "<auto_scaling>True</auto_scaling>",
        "<allow_element_overlapping>True</allow_element_overlapping>",
        "<loop_content>False</loop_content>", "</properties>",
        "<nodes>",
        "<node value=\"10\" time=\"00:00:00\" ramp=\"True\" splinex=\"50\" spliney=\"50\" "
        "steptime=\"2\" ramp_type=\"1\" />",
        "</nodes>", "</block>", "</blocks>", "</track>", "</controllers>",
        "<content>", "</content>",
        "</session>",
    };
    QString t;
    for (const char* l : lines) t += QString::fromLatin1(l) + QLatin1Char('\n');
    return t;
}

// Minutes and seconds are taken modulo 60 and hours are left to grow: 3725 gives "01:02:05".
QString TimeText(qint64 s)
{
    auto two = [](qint64 v) {
        const QString t = QString::number(v);
        return t.size() < 2 ? QStringLiteral("0") + t : t;
    };
    return two(s / 3600) + QLatin1Char(':') + two((s / 60) % 60) + QLatin1Char(':') + two(s % 60);
}

QString Build(const QList<SegValues>& segs, double totalTime, QString* error)
{
    const Reading<xmltree::NodePtr> parsed = xmltree::Parse(TemplateText());
    if (!parsed.ok()) {
        // The caller may pass no error pointer; the empty result then is the sole sign of failure.
        if (error) *error = parsed.error();
        return {};
    }
    const xmltree::NodePtr& root = parsed.value();
    // The session length is cut to whole seconds once, so the length in minutes and the block's
    // duration below come from the same number.
    const qint64 total = fw::TruncWhole(totalTime);
    for (const auto& child : root->children) {
        if (child->type != xmltree::Node::Element) continue;
        const QString name = child->name.toLower();
        if (name.contains(QLatin1String("properties"))) {
            // The first child of the properties is the length, kept in minutes: 1800 seconds are
            // written as 30, in line with the template's own 30 and 00:30:00.
            child->Child(0)->SetText(fw::Str(double(total) / 60));
        } else if (name.contains(QLatin1String("controllers"))) {
            // The path down is controllers, track, blocks (behind the track's properties), block.
            // In the block, child 0 is its properties, whose fourth element is the duration, and
            // child 1 holds the nodes.
            auto track = child->Child(0);
            auto blocks = track->Child(1);
            auto blockProps = blocks->Child(0)->Child(0);
            blockProps->Child(3)->SetText(TimeText(total));
            auto nodes = blocks->Child(0)->Child(1);
            auto templ = nodes->Child(0);
            // The template brings one node, so the loop starts at 1 and adds one copy for each
            // further segment; ramp, spline and step settings thus stay the same for all.
            for (int i = 1; i < segs.size(); ++i) nodes->children << templ->Clone(false);
            qint64 running = 0;
            // Both bounds matter: with no segments the template's node still exists, and it is
            // then left as it is instead of reading segs[0].
            for (int i = 0; i < nodes->ChildCount() && i < segs.size(); ++i) {
                auto node = nodes->Child(i);
                node->SetAttribute(QStringLiteral("value"), fw::Str(segs[i].Frequency));
                // The segment's time is added before the node is written, so a node carries the
                // end of its segment: 60 and 90 seconds give 00:01:00 and 00:02:30. The running
                // value is cut to whole seconds at each step, as TimeText takes no fractions.
                running = fw::TruncWhole(double(running) + segs[i].SegmentTime);
                node->SetAttribute(QStringLiteral("time"), TimeText(running));
            }
        }
    }
    // Runs after the copies are added so that they are indented like the rest.
    PrettyXML::Indent(root, 0);
    return xmltree::ToString(root);
}

} // namespace mws
