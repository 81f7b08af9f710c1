package kit;

import flash.display.Sprite;
import flash.text.TextField;

/** One line or a paragraph of text in the kit's faces. **/
class Label extends Sprite {
	public var text(default, set):String;

	final field = new TextField();

	/** `align` is "left", "center" or "right" within `width`. **/
	public function new(text:String, width:Float, ?size:Int, ?colour:Int, ?align:String, heavy = false) {
		super();
		final points = size == null ? Look.TEXT : size;
		field.width = width;
		field.height = points * 1.5;
		field.multiline = true;
		field.wordWrap = true;
		field.selectable = false;
		// The player's format object is taken from the field itself, as the class has no constructor here.
		final textField:Dynamic = field;
		final format:Dynamic = textField.getTextFormat();
		format.font = heavy ? Look.FACE_HEAVY : Look.FACE;
		format.size = points;
		format.color = colour == null ? Look.INK : colour;
		format.align = align == null ? "left" : align;
		textField.setTextFormat(format);
		mouseEnabled = false;
		addChild(field);
		this.text = text;
	}

	function set_text(value:String):String {
		text = value == null ? "" : value;
		field.text = text;
		return text;
	}
}
