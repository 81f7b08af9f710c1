/** The standard conversions, made of what the player offers. **/
class Std {
	public static inline function isOfType(v:Dynamic, t:Dynamic):Bool {
		return untyped __is__(v, t);
	}

	public static inline function downcast<T:{}, S:T>(value:T, c:Class<S>):S {
		return untyped __as__(value, c);
	}

	/** The player never calls a script's `toString` itself. Arrays that the game made have no class, hence `splice`. **/
	public static function string(s:Dynamic):String {
		if (s == null)
			return "null";
		if (!isOfType(s, Object))
			return s.toString();
		if (s.splice != null)
			return "[" + (s : Array<Dynamic>).join(",") + "]";
		return s.toString != null ? s.toString() : untyped __global__["String"](s);
	}

	public static inline function int(x:Float):Int {
		return untyped __int__(x);
	}

	/** Null unless the whole text is a number; "0x" starts a hexadecimal one. **/
	public static function parseInt(x:String):Null<Int> {
		final number = parseFloat(x);
		return Math.isNaN(number) ? null : int(number);
	}

	/** NaN unless the whole text is a number. **/
	public static inline function parseFloat(x:String):Float {
		return untyped __global__["Number"](x);
	}

	public static function random(x:Int):Int {
		return x <= 0 ? 0 : Math.floor(Math.random() * x) % x;
	}
}

@:native("Object") private extern class Object {}
