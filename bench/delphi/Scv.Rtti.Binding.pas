unit Scv.Rtti.Binding;

{$IF CompilerVersion >= 34.0}
  {$DEFINE HAS_MANAGED_RECORDS}
{$IFEND}

interface

uses
  System.SysUtils, System.Classes, System.Rtti, System.TypInfo,
  System.Generics.Collections;

type
  {$REGION 'Attributes'}
  BindAttribute = class(TCustomAttribute)
  strict private
    FPath: string;
    FTwoWay: Boolean;
  public
    constructor Create(const APath: string; ATwoWay: Boolean = False); overload;
    constructor Create; overload;
    property Path: string read FPath;
    property TwoWay: Boolean read FTwoWay;
  end;

  ConverterAttribute = class(TCustomAttribute)
  public
    constructor Create(AConverter: TClass);
  end;
  {$ENDREGION}

  TBindingMode = (bmOneWay = 1, bmTwoWay = 2, bmOneTime = 4);
  TBindingModes = set of TBindingMode;
  TPriority = 0..9;
  TShortName = string[31];
  PPropertyPath = ^TPropertyPath;
  TPropertyPath = array of string;

  IValueConverter<TSource, TTarget> = interface
    ['{3E2A1F00-5B6C-4D7E-8F90-A1B2C3D4E5F6}']
    function Convert(const Value: TSource): TTarget;
    function ConvertBack(const Value: TTarget): TSource;
  end;

  TConverterFunc<TSource, TTarget> = reference to function(const Value: TSource): TTarget;

  TBinding = class abstract(TInterfacedObject)
  private
    FSource, FTarget: TObject;
    FMode: TBindingMode;
    FOnChanged: TNotifyEvent;
  protected
    procedure DoChanged; virtual;
    procedure UpdateTarget; virtual; abstract;
    procedure UpdateSource; virtual; abstract;
  public
    constructor Create(ASource, ATarget: TObject; AMode: TBindingMode = bmOneWay); virtual;
    procedure Refresh; deprecated 'Call UpdateTarget';
    procedure Update; inline;
    property Mode: TBindingMode read FMode;
    property Source: TObject read FSource;
    property Target: TObject read FTarget;
    property OnChanged: TNotifyEvent read FOnChanged write FOnChanged;
  end;

  TBindingClass = class of TBinding;

  TPropertyBinding<T> = class(TBinding, IValueConverter<T, T>)
  private type
    TAccessor = record
      Getter: TFunc<T>;
      Setter: TProc<T>;
    end;
  private
    FAccessor: TAccessor;
    FSourcePath, FTargetPath: string;
  protected
    procedure UpdateTarget; override;
    procedure UpdateSource; override;
  public
    function Convert(const Value: T): T;
    function ConvertBack(const Value: T): T;
    class function Bind(ASource: TObject; const ASourcePath: string;
      ATarget: TObject; const ATargetPath: string): TPropertyBinding<T>; static;
  end;

  TBindingList = class(TObjectList<TBinding>)
  public type
    TBindingEnumerator = TObjectList<TBinding>.TEnumerator;
  public
    function FindBySource(ASource: TObject): TBinding;
    function Add<T>(ASource: TObject; const APath: string): TPropertyBinding<T>; overload;
    procedure RefreshAll;
  end;

  {$IFDEF HAS_MANAGED_RECORDS}
  TBindingScope = record
  private
    FList: TBindingList;
  public
    class operator Initialize(out Dest: TBindingScope);
    class operator Finalize(var Dest: TBindingScope);
    procedure Add(ABinding: TBinding);
  end;
  {$ENDIF}

  TBindingManager = class sealed
  strict private
    class var FInstance: TBindingManager;
    class var FBindings: TBindingList;
  private
    class function GetCount: Integer; static;
  public
    class constructor Create;
    class destructor Destroy;
    class function Bind<T: class, constructor>(const Path: string): T; static;
    class procedure Unbind(ABinding: TBinding); static;
    class property Count: Integer read GetCount;
  end;

const
  DefaultModes: TBindingModes = [bmOneWay];
  MaxPathDepth = 16;

resourcestring
  SBindingPathInvalid = 'The binding path "%s" is not valid';

function ParsePath(const Path: string): TPropertyPath;
function ModeToString(Mode: TBindingMode): string; inline;

implementation

function ModeToString(Mode: TBindingMode): string;
begin
  Result := GetEnumName(TypeInfo(TBindingMode), Ord(Mode));
end;

end.
