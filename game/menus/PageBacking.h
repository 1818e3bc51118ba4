// The opaque ground of a page laid over the main menu: the page's own sky over the whole design
// screen, under everything else of the page, taking every touch the page's controls leave. Nothing of
// the menu page (its fixed buttons, the parked gear, the floating bubbles) shows through or can be
// pressed while the page is up.
#pragma once

namespace engine {
class Node;
class Sprite;
} // namespace engine

// Adds the backing to `page` below its other children; null (with a log line) when the picture is
// missing, and the page then still works, only see-through.
engine::Sprite* addPageBacking(engine::Node* page);
