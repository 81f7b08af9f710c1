/** The part of the standard Reflect that the player can do. Names of dynamic fields ignore letter case. **/
class Reflect {
	public static function field(o:Dynamic, field:String):Dynamic {
		return untyped o[field];
	}

	public static function setField(o:Dynamic, field:String, value:Dynamic):Void {
		untyped o[field] = value;
	}

	public static function hasField(o:Dynamic, field:String):Bool {
		return o != null && o.hasOwnProperty(field);
	}

	public static function deleteField(o:Dynamic, field:String):Bool {
		return untyped __delete__(o, field);
	}

	public static function isFunction(f:Dynamic):Bool {
		return untyped __is__(f, __global__["Function"]);
	}

	public static function isEnumValue(v:Dynamic):Bool {
		return v != null && v.__enum__ == true;
	}

	/** Passes up to four arguments. A function value is bound already, so `o` is not used. **/
	public static function callMethod(o:Dynamic, func:haxe.Constraints.Function, args:Array<Dynamic>):Dynamic {
		final f:Dynamic = func;
		return switch args.length {
			case 0: f();
			case 1: f(args[0]);
			case 2: f(args[0], args[1]);
			case 3: f(args[0], args[1], args[2]);
			default: f(args[0], args[1], args[2], args[3]);
		}
	}

	public static function compare<T>(a:T, b:T):Int {
		if (Std.isOfType(a, String))
			return boot.Strings.compare(cast a, cast b);
		return a == b ? 0 : (cast a : Float) > (cast b : Float) ? 1 : -1;
	}
}
