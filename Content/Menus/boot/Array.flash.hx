import boot.Arrays;
import haxe.iterators.ArrayIterator;
import haxe.iterators.ArrayKeyValueIterator;

/** The standard Array. What the player's lacks is inlined, so it works only where the value's type is known. **/
extern class Array<T> {
	var length(default, null):Int;

	function new():Void;
	function concat(a:Array<T>):Array<T>;
	function pop():Null<T>;
	function push(x:T):Int;
	function reverse():Void;
	function shift():Null<T>;
	function slice(pos:Int, ?end:Int):Array<T>;
	function sort(f:T->T->Int):Void;
	function splice(pos:Int, len:Int):Array<T>;
	function unshift(x:T):Void;
	function indexOf(x:T, ?fromIndex:Int):Int;
	function lastIndexOf(x:T, ?fromIndex:Int):Int;

	inline function join(sep:String):String return Arrays.join(this, sep);
	inline function toString():String return Std.string(this);
	inline function insert(pos:Int, x:T):Void (cast this).splice(pos, 0, x);
	inline function remove(x:T):Bool return Arrays.remove(this, x);
	inline function resize(len:Int):Void Arrays.resize(this, len);
	inline function contains(x:T):Bool return indexOf(x) >= 0;
	inline function copy():Array<T> return slice(0);
	@:runtime inline function iterator():ArrayIterator<T> return new ArrayIterator(this);
	inline function keyValueIterator():ArrayKeyValueIterator<T> return new ArrayKeyValueIterator(this);
	inline function map<S>(f:T->S):Array<S> return [for (v in this) f(v)];
	inline function filter(f:T->Bool):Array<T> return [for (v in this) if (f(v)) v];
}
