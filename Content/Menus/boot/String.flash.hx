import boot.Strings;

/** The standard String. Where the player's would answer undefined or NaN, an inlined method takes its place. **/
extern class String {
	var length(default, null):Int;

	function new(string:String):Void;
	function toUpperCase():String;
	function toLowerCase():String;
	function indexOf(str:String, ?startIndex:Int):Int;
	function lastIndexOf(str:String, ?startIndex:Int):Int;
	function substring(startIndex:Int, ?endIndex:Int):String;
	function toString():String;

	inline function charAt(index:Int):String return substring(index, index + 1);
	inline function charCodeAt(index:Int):Null<Int> return Strings.charCodeAt(this, index);
	inline function substr(pos:Int, ?len:Int):String return Strings.substr(this, pos, len);
	inline function split(delimiter:String):Array<String> return Strings.split(this, delimiter);
	static inline function fromCharCode(code:Int):String return Strings.fromCharCode(code);
}
