package kit;

import flash.display.Sprite;
import flash.text.TextField;

/** One line or a paragraph of text in the kit's faces. **/
class Label extends Sprite {
	public var text(default, set):String;

	final field = new TextField();
	final format:Dynamic;
	final points:Int;
	final fit:Bool;

	/** `align` is "left", "center" or "right" within `width`. With `fit` the text stays on one line, made smaller
		until it fits. **/
	public function new(text:String, width:Float, ?size:Int, ?colour:Int, ?align:String, heavy = false, fit = false) {
		super();
		points = size == null ? Look.TEXT : size;
		this.fit = fit;
		// The player's format object is taken from the field itself, as the class has no constructor here. The field
		// takes the kit's face first: each change of its size or wrapping lays it out again in the face it has.
		final textField:Dynamic = field;
		format = textField.getTextFormat();
		format.font = heavy ? Look.FACE_HEAVY : Look.FACE;
		format.color = colour == null ? Look.INK : colour;
		format.align = align == null ? "left" : align;
		applySize(points);
		field.width = width;
		field.height = points * 1.5;
		field.multiline = !fit;
		field.wordWrap = !fit;
		field.selectable = false;
		mouseEnabled = false;
		addChild(field);
		this.text = text;
	}

	function set_text(value:String):String {
		text = value == null ? "" : value;
		// The field takes the kit's face before it holds any text, so it never lays the text out in the player's own.
		var shown = points;
		applySize(shown);
		field.text = text;
		applySize(shown);
		// The player breaks a line that is too long, so a wider text shows as a second line.
		while (fit && shown > Look.TEXT_SMALL && (field.textWidth > field.width - 4 || field.textHeight > shown * 1.5)) {
			shown -= 2;
			applySize(shown);
		}
		return text;
	}

	/** The height of the text as laid out, at the size that it was made to fit. **/
	public function textHeight():Float return field.textHeight;

	function applySize(size:Int):Void {
		format.size = size;
		final textField:Dynamic = field;
		textField.setTextFormat(format);
	}
}
