package kit;

import flash.display.Sprite;
import flash.text.TextField;

/** One line or a paragraph of text in the kit's faces. **/
class Label extends Sprite {
	public var text(default, set):String;

	final field = new TextField();
	final size:Int;
	final colour:Int;
	final align:String;
	final heavy:Bool;

	/** `align` is "left", "center" or "right" within `width`. **/
	public function new(text:String, width:Float, ?size:Int, ?colour:Int, ?align:String, heavy = false) {
		super();
		this.size = size == null ? Look.TEXT : size;
		this.colour = colour == null ? Look.INK : colour;
		this.align = align == null ? "left" : align;
		this.heavy = heavy;
		field.width = width;
		field.height = this.size * 1.5;
		field.multiline = true;
		field.wordWrap = true;
		field.selectable = false;
		mouseEnabled = false;
		addChild(field);
		this.text = text;
	}

	function set_text(value:String):String {
		text = value == null ? "" : value;
		final face = heavy ? Look.FACE_HEAVY : Look.FACE;
		final hex = StringTools.hex(colour, 6);
		field.htmlText = '<p align="$align"><font face="$face" size="$size" color="#$hex">${escape(text)}</font></p>';
		return text;
	}

	/** Texts come from the game's tables, so they are never taken as markup. **/
	static function escape(value:String):String {
		return StringTools.replace(StringTools.replace(StringTools.replace(value, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
	}
}
