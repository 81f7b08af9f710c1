package cvuic.extensions;

class Text {
	public static function getString(id:String):String return "unbound";
}
