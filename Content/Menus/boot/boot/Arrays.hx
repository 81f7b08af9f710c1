package boot;

/** The bodies of the Array methods that the player lacks. **/
class Arrays {
	public static function join<T>(array:Array<T>, separator:String):String {
		var text = "";
		for (i in 0...array.length)
			text += (i > 0 ? separator : "") + Std.string(array[i]);
		return text;
	}

	public static function remove<T>(array:Array<T>, element:T):Bool {
		final index = array.indexOf(element);
		if (index >= 0)
			array.splice(index, 1);
		return index >= 0;
	}

	public static function resize<T>(array:Array<T>, length:Int):Void {
		array.splice(length, array.length);
		while (array.length < length)
			array.push(null);
	}
}
