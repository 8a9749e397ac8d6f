// What the script testing does when pages change: in test-client mode an
// opened script is added to the engine and a closed one removed from it; a
// saved script is reloaded (into the screen reader, or into the engine).
#pragma once

class PageListener;

PageListener& ScriptingPageListener();
