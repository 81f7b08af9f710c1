import kit.Label;

/** Labels of the race menus. **/
class Text {
	/** A kit label whose lines keep `align` ("left", "center" or "right") within its width. The player lays text
		out by the field's own format, and takes no alignment from the markup. **/
	public static function label(text:String, width:Float, size:Int, colour:Int, align:String, heavy = false):Label {
		final line = new Label(text, width, size, colour, align, heavy);
		final field:Dynamic = line.getChildAt(0);
		final format:Dynamic = field.getTextFormat();
		format.align = align;
		field.setTextFormat(format);
		return line;
	}
}
