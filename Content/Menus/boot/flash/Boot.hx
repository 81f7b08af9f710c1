package flash;

/** What the compiler names as the movie's class; the link step puts the main class in its place. **/
@:keep private class RealBoot extends Boot {}

/** Replaces the standard start-up class, which needs more than the player has. The compiler calls these by name. **/
@:keep
class Boot {
	function init() {}

	public static function enum_to_string(e:{tag:String, params:Array<Dynamic>}):String {
		return e.params == null ? e.tag : e.tag + "(" + e.params.join(",") + ")";
	}
}
