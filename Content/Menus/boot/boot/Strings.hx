package boot;

/** The bodies of the String methods that differ from the player's. **/
class Strings {
	public static function charCodeAt(text:String, index:Int):Null<Int> {
		return index >= 0 && index < text.length ? (text : Dynamic).charCodeAt(index) : null;
	}

	public static function substr(text:String, position:Int, ?length:Int):String {
		final start = position < 0 ? Std.int(Math.max(0, text.length + position)) : position;
		return length == null ? text.substring(start) : length <= 0 ? "" : text.substring(start, start + length);
	}

	public static function split(text:String, delimiter:String):Array<String> {
		return text == "" && delimiter != "" ? [""] : (text : Dynamic).split(delimiter);
	}

	/** The player has it as a method of every string. **/
	public static function fromCharCode(code:Int):String {
		return ("" : Dynamic).fromCharCode(code);
	}

	/** Negative, zero or positive, by code points. **/
	public static function compare(a:String, b:String):Int {
		for (i in 0...Std.int(Math.min(a.length, b.length))) {
			final difference = a.charCodeAt(i) - b.charCodeAt(i);
			if (difference != 0)
				return difference;
		}
		return a.length - b.length;
	}
}
