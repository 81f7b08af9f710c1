package haxe;

/** `trace` writes its value, and nothing else, as one line of the player's log. **/
class Log {
	public static function trace(v:Dynamic, ?infos:PosInfos):Void {
		untyped __global__["trace"](Std.string(v));
	}
}
