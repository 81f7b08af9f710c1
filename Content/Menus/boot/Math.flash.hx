/** The standard Math. What the player's lacks is inlined. **/
@:pure
extern class Math {
	static var PI(default, null):Float;
	static var NaN(get, never):Float;
	static var POSITIVE_INFINITY(get, never):Float;
	static var NEGATIVE_INFINITY(get, never):Float;

	static function abs(v:Float):Float;
	static function min(a:Float, b:Float):Float;
	static function max(a:Float, b:Float):Float;
	static function sin(v:Float):Float;
	static function cos(v:Float):Float;
	static function tan(v:Float):Float;
	static function asin(v:Float):Float;
	static function acos(v:Float):Float;
	static function atan(v:Float):Float;
	static function atan2(y:Float, x:Float):Float;
	static function exp(v:Float):Float;
	static function log(v:Float):Float;
	static function pow(v:Float, exp:Float):Float;
	static function sqrt(v:Float):Float;
	static function round(v:Float):Int;
	static function floor(v:Float):Int;
	static function ceil(v:Float):Int;
	static function random():Float;
	@:native("round") static function fround(v:Float):Float;
	@:native("floor") static function ffloor(v:Float):Float;
	@:native("ceil") static function fceil(v:Float):Float;

	static inline function isNaN(f:Float):Bool return untyped __global__["isNaN"](f);
	static inline function isFinite(f:Float):Bool return abs(f) < POSITIVE_INFINITY;

	private static inline function get_NaN():Float return sqrt(-1);
	private static inline function get_POSITIVE_INFINITY():Float return -log(0);
	private static inline function get_NEGATIVE_INFINITY():Float return log(0);
}
