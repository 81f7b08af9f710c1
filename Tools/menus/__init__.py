"""The menu tool chain: compiles Haxe and fits the result to the SWF player. See docs/content.md."""
